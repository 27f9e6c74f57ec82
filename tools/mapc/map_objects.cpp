/*
 * Reads the objects of a Tiled group and writes each one into the map being built. placeObjects
 * goes through them in file order: readObject checks the geometry that all kinds share, then the
 * object's type picks the function that checks the rest, reads the properties and fills layers,
 * records or tables. These functions share one Placement, whose build carries the running state:
 * the townspeople count, the exit numbers handed out and the single start. Townsperson and exit
 * numbers therefore follow the order of the objects. The first fault throws and leaves the build
 * partly filled.
 */
#include "map_objects.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "map_fault.h"
#include "tmx_properties.h"

namespace velmora::mapc {
namespace {

constexpr char lineBreak = '`';  // the text box's own line break

// Coordinates stay in pixels here. The node is kept because the place functions read the custom
// properties from it later.
struct MapObject {
  pugi::xml_node node;
  std::string label;  // "object 'baker' (id 12)"
  double x, y, width, height;
  bool point;
};

// Holds references only, so it must not outlive the placeObjects call that creates it.
struct Placement {
  const std::string& file;
  int width, height;  // cells
  const ItemNames& items;
  MapBuild& build;

  [[noreturn]] void fail(const MapObject& object, const std::string& fault) const {
    refuse(file, object.label + ": " + fault);
  }
  // Tests against the Tiled map's own size, not the game's full grid. The place functions rely on
  // it before calling cellIndex, so width and height must themselves fit the grid.
  bool inside(int column, int row) const { return column >= 0 && column < width && row >= 0 && row < height; }
};

// std::to_string gives six decimals: 24.5 becomes "24.500000" and is cut to "24.5". For 160 the
// erasing stops at the point, which is then dropped, so the zero of "160" survives.
std::string pixelsText(double value) {
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

// Negative multiples pass as well, since fmod(-16, 16) compares equal to 0; the range is checked
// separately by inside.
bool wholeCells(double value) { return std::fmod(value, tileSize) == 0.0; }

// A point's cell, or the one cell a 16 x 16 rectangle covers exactly.
void singleCell(const Placement& at, const MapObject& object, const char* what, int& column, int& row) {
  if (!object.point && !(object.width == tileSize && object.height == tileSize && wholeCells(object.x) &&
                         wholeCells(object.y)))
    at.fail(object, std::string(what) + " must be a point or a rectangle covering exactly one cell");
  // floor, not a plain cast: x = -5 gives column -1 and is refused below, while truncation would
  // give 0 and accept it. A point exactly on a cell's left or top edge belongs to that cell.
  column = static_cast<int>(std::floor(object.x / tileSize));
  row = static_cast<int>(std::floor(object.y / tileSize));
  if (!at.inside(column, row)) at.fail(object, "lies at " + cellText(column, row) + ", outside the map");
}

// The character a UTF-8 sequence at `at` encodes, or -1 when the bytes there
// are no whole sequence; length is how many bytes it takes.
long utf8Character(const std::string& text, std::size_t at, std::size_t& length) {
  const auto lead = static_cast<unsigned char>(text[at]);
  length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead <= 0xDF ? 2 : 0;
  if (length == 0 || at + length > text.size()) return -1;
  // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four. For
  // E2 80 99 the value goes from 2 to 0x80 to 0x2019, six bits being added per following byte.
  long character = lead & (0x3F >> (length - 1));
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return -1;
    character = character << 6 | (next & 0x3F);
  }
  return character;
}

// What a writer types in place of the typographic signs word processors put
// in, which the game's font lacks.
const char* plainStandIn(long character) {
  switch (character) {
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x2032:
      return "'";
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x2033:
      return "\"";
    case 0x2026:
      return "...";
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2212:
      return "-";
    // Spelled out because a literal space would be invisible in the message.
    case 0x00A0:
      return "a space";
    default:
      return nullptr;
  }
}

// "’ (U+2019), which the game cannot show; type ' instead": the character
// by its look and code point, and what to type instead.
std::string unshownCharacter(const std::string& text, std::size_t at) {
  std::size_t length = 0;
  // A byte without the high bit is a control character or DEL, which would not show in a message,
  // so it is left undecoded and printed as hex; a tab reads 0x09. Broken UTF-8 takes the same
  // path.
  const long character = text[at] & 0x80 ? utf8Character(text, at, length) : -1;
  char code[24];  // room for any long the formats could print
  if (character < 0) {
    std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned char>(text[at]));
    return std::string(code) + ", which the game cannot show; use plain ASCII letters, digits and signs";
  }
  std::snprintf(code, sizeof code, "U+%04lX", static_cast<unsigned long>(character));
  const std::string named = text.substr(at, length) + " (" + code + "), which the game cannot show; ";
  if (const char* plain = plainStandIn(character)) return named + "type " + plain + " instead";
  return named + "use plain ASCII letters, digits and signs";
}

// Each accepted byte yields exactly one output byte, so the length tested at the end is also the
// length of the source message.
std::string gameText(const Placement& at, const MapObject& object, const std::string& message) {
  std::string text;
  for (std::size_t i = 0; i < message.size(); ++i) {
    const auto byte = static_cast<unsigned char>(message[i]);
    if (byte == '\n') {
      text += lineBreak;
    } else if (byte < 32 || byte > 126) {
      // Positions count from 1. Everything before the refused byte was single-byte text, so the
      // byte position is also the character position a writer would count.
      at.fail(object, "message byte " + groupedNumber(static_cast<long long>(i) + 1) + " is " +
                          unshownCharacter(message, i));
    } else {
      text += static_cast<char>(byte);
    }
  }
  if (text.size() > longestMessage)
    at.fail(object, "message is " + groupedNumber(static_cast<long long>(text.size())) +
                        " bytes; the most is " + groupedNumber(longestMessage));
  return text;
}

// An absent facing means down. The last call never returns, so no value is needed after it.
std::uint8_t facingCode(const PropertyReader& properties) {
  const std::string facing = properties.text("facing").value_or("down");
  if (facing == "right") return facingRight;
  if (facing == "left") return facingLeft;
  if (facing == "down") return facingDown;
  if (facing == "up") return facingUp;
  properties.refuseProperty("facing", "is '" + facing + "'; it must be right, left, down or up");
}

// The look by the name the project's `Appearance` enum gives it, or by the
// game's own number, which maps written before the enum use.
std::uint8_t appearanceCode(const PropertyReader& properties) {
  // Uses any rather than text, because both a string and an int are acceptable here and text would
  // refuse the int.
  const PropertyReader::Property* property = properties.any("appearance");
  if (!property) return appearanceWoman;
  if (property->type == "string") {
    // An empty custom type is a plain string typed by hand, which is accepted as long as its value
    // is one of the names.
    if (!property->propertyType.empty() && property->propertyType != appearanceEnum)
      properties.refuseProperty("appearance", "is of the type '" + property->propertyType +
                                                  "'; it must be '" + appearanceEnum + "'");
    for (const AppearanceName& look : appearanceNames)
      if (property->value == look.name) return look.code;
    properties.refuseProperty("appearance", "is '" + property->value + "'; it must be woman or oldMan");
  }
  if (property->type == "int") {
    // Tiled numbers the values of such an enum from 0, whereas the game's codes start at 1, so
    // reading the number as a code would pick the wrong look.
    if (!property->propertyType.empty())
      properties.refuseProperty("appearance",
                                "is the enum '" + property->propertyType +
                                    "' stored as an int; store it as a string (woman or oldMan)");
    // The property is known to exist at this point, so the fallback is never used; the range keeps
    // the cast from losing anything.
    return static_cast<std::uint8_t>(properties.numberIn("appearance", 1, 2, appearanceWoman));
  }
  properties.refuseProperty("appearance",
                            "is a " + property->type + "; it must be woman or oldMan (or 1 or 2)");
}

void placeTownsperson(const Placement& at, const MapObject& object) {
  if (!object.point) at.fail(object, "a townsperson must be a point object");
  int column = 0, row = 0;
  singleCell(at, object, "a townsperson", column, row);
  const PropertyReader properties(object.node, at.file, object.label + ": ",
                                  {"message", "appearance", "facing", "stationary"});
  const std::string message = gameText(at, object, properties.text("message").value_or(""));
  MapBuild& build = at.build;
  // Tested before the increment, so the number taken next still indexes the record array.
  if (build.townspeopleUsed == largestTownsperson) at.fail(object, "is townsperson 30; a map has at most 29");
  // The first person gets number 1, because 0 in townspeopleLayer marks a cell with nobody on it.
  const int number = ++build.townspeopleUsed;
  Townsperson& person = build.map->townspeople[static_cast<std::size_t>(number)];
  // copy adds no NUL. The text ends properly because the record starts zeroed, is filled once, and
  // gameText limits the message to one byte less than the array.
  message.copy(person.message.data(), message.size());
  person.column = static_cast<std::int16_t>(column);
  person.row = static_cast<std::int16_t>(row);
  person.appearance = appearanceCode(properties);
  person.facing = facingCode(properties);
  person.stationary = properties.flag("stationary").value_or(false) ? 1 : 0;
  build.townspersonObjects[static_cast<std::size_t>(number)] = object.label;
  // Two on one cell are reported by the world checks, which name both.
  std::uint8_t& layer = build.map->townspeopleLayer[cellIndex(column, row)];
  // The first person keeps the cell in the layer; a later one still has a full record with the
  // same column and row.
  if (layer == 0) layer = static_cast<std::uint8_t>(number);
}

// Exits with the same destination share one number.
int exitNumber(const Placement& at, const MapObject& object, const std::string& map, int x, int y) {
  CompiledMap& compiled = *at.build.map;
  for (int number = 1; number <= largestExitNumber; ++number) {
    // An empty label marks a free number. Numbers fill from 1 without gaps, so the first free one
    // proves that no later entry can match and the exit is new. Objects leading to A, B and A
    // again get 1, 2 and 1.
    if (at.build.exitObjects[static_cast<std::size_t>(number)].empty()) {
      map.copy(compiled.exitMapNames[static_cast<std::size_t>(number)].data(), map.size());
      compiled.exitDestX[static_cast<std::size_t>(number)] = static_cast<std::int16_t>(x);
      compiled.exitDestY[static_cast<std::size_t>(number)] = static_cast<std::int16_t>(y);
      at.build.exitObjects[static_cast<std::size_t>(number)] = object.label;
      return number;
    }
    // Comparing the char pointer with a std::string compares the text up to the NUL, not
    // addresses. All three values must match; the same map with another arrival cell is a separate
    // exit.
    if (compiled.exitMapNames[static_cast<std::size_t>(number)].data() == map &&
        compiled.exitDestX[static_cast<std::size_t>(number)] == x &&
        compiled.exitDestY[static_cast<std::size_t>(number)] == y)
      return number;
  }
  at.fail(object, "is a 10th distinct exit; a map has at most 9 (exits to the same map, x and y count once)");
}

std::string exitText(const CompiledMap& map, int number) {
  return "exit to '" + std::string(map.exitMapNames[static_cast<std::size_t>(number)].data()) + "' (" +
         std::to_string(map.exitDestX[static_cast<std::size_t>(number)]) + ", " +
         std::to_string(map.exitDestY[static_cast<std::size_t>(number)]) + ")";
}

void placeExit(const Placement& at, const MapObject& object) {
  // Zero sizes need their own test, since 0 counts as whole cells and would put right one column
  // left of left.
  if (object.point || object.width <= 0 || object.height <= 0 || !wholeCells(object.x) ||
      !wholeCells(object.y) || !wholeCells(object.width) || !wholeCells(object.height))
    at.fail(object, "an exit must be a rectangle covering whole cells (it is at " + pixelsText(object.x) +
                        ", " + pixelsText(object.y) + ", " + pixelsText(object.width) + " x " +
                        pixelsText(object.height) + " pixels)");
  const PropertyReader properties(object.node, at.file, object.label + ": ", {"map", "x", "y"});
  const std::optional<std::string> map = properties.text("map");
  if (!map) properties.refuseProperty("map", "is missing");
  if (!isMapFileName(*map))
    properties.refuseProperty("map",
                              "is '" + *map + "'; a map file name is 1..19 letters, digits, '.', '_' or '-'");
  // Without a fallback the property is required. The limits are those of the full grid rather than
  // this map's width and height, because the cell lies in the destination map.
  const int x = static_cast<int>(properties.numberIn("x", 0, mapColumns - 1, std::nullopt));
  const int y = static_cast<int>(properties.numberIn("y", 0, mapRows - 1, std::nullopt));
  const int number = exitNumber(at, object, *map, x, y);
  // The divisions are exact because wholeCells has passed for all four values. With x = 32 and
  // width = 48 the exit covers columns 2 to 4, both included.
  const int left = static_cast<int>(object.x) / tileSize, top = static_cast<int>(object.y) / tileSize;
  const int right = left + static_cast<int>(object.width) / tileSize - 1;
  const int bottom = top + static_cast<int>(object.height) / tileSize - 1;
  // Two opposite corners are enough, because every other cell of the rectangle lies between them.
  if (!at.inside(left, top) || !at.inside(right, bottom))
    at.fail(object, "covers cells (" + std::to_string(left) + ", " + std::to_string(top) + ") to (" +
                        std::to_string(right) + ", " + std::to_string(bottom) + "), not all inside the map");
  CompiledMap& compiled = *at.build.map;
  at.build.exitRectangles.push_back({object.label, number, left, top, right, bottom});
  for (int column = left; column <= right; ++column) {
    for (int row = top; row <= bottom; ++row) {
      std::uint8_t& cell = compiled.exitLayer[cellIndex(column, row)];
      // Rectangles sharing a number may overlap. A different number is refused, since a cell holds
      // just one exit; 0 means free, which is why exit numbers start at 1.
      if (cell != 0 && cell != number)
        at.fail(object, "covers " + cellText(column, row) + ", already the " + exitText(compiled, cell) +
                            " of " + at.build.exitObjects[cell]);
      cell = static_cast<std::uint8_t>(number);
    }
  }
}

void placeItem(const Placement& at, const MapObject& object) {
  int column = 0, row = 0;
  singleCell(at, object, "an item", column, row);
  const PropertyReader properties(object.node, at.file, object.label + ": ", {"item"});
  const std::optional<std::string> value = properties.text("item");
  if (!value) properties.refuseProperty("item", "is missing");
  std::string fault;
  // A negative result signals failure, with the reason left in fault.
  const int number = at.items.find(*value, fault);
  if (number < 0) at.fail(object, fault);
  std::uint16_t& cell = at.build.map->itemLayer[cellIndex(column, row)];
  // A cell holds one item, so a second object is refused even when it names the same item.
  if (cell != 0)
    at.fail(object,
            "lies on " + cellText(column, row) + ", which already holds item " + std::to_string(cell));
  cell = static_cast<std::uint16_t>(number);
}

// A modder's starting cell for trying the map; the game itself never reads it.
void placeStart(const Placement& at, const MapObject& object) {
  int column = 0, row = 0;
  singleCell(at, object, "a start", column, row);
  // The empty list makes any custom property on a start a refusal.
  const PropertyReader properties(object.node, at.file, object.label + ": ", {});
  if (at.build.playStart)
    at.fail(object, "is a second start; " + at.build.playStart->object + " is this map's start already");
  at.build.playStart = MapBuild::PlayStart{object.label, column, row};
}

// Far beyond any map (240 x 200 cells of 16 pixels), yet small enough that
// every cell number worked out from it fits an int.
constexpr double largestPixels = 1e6;

// A position or size in pixels: absent is 0; anything but a finite number
// within reach of the grid is refused before it is turned into a cell.
double pixelAttribute(const Placement& at, const MapObject& object, const char* name) {
  const pugi::xml_attribute attribute = object.node.attribute(name);
  if (!attribute) return 0.0;
  const std::string text = attribute.value();
  double value = 0.0;
  const char* first = text.data();
  const char* last = first + text.size();
  const auto [end, error] = std::from_chars(first, last, value);
  // from_chars accepts "inf" and "nan" without an error. NaN would also slip through the size test
  // below, because comparing it with anything is false.
  if (error == std::errc() && end == last && !std::isfinite(value))
    at.fail(object, std::string(name) + " is " + text + ", not a finite number of pixels");
  // Must come before the general error test, so that a number such as 1e999 is called too far away
  // rather than not a number.
  if (error == std::errc::result_out_of_range)
    at.fail(object, std::string(name) + " is " + text + ", far outside the map");
  // For "12px" parsing succeeds but stops at the p, so end falls short of last and the text is
  // refused.
  if (error != std::errc() || end != last || first == last)
    at.fail(object, std::string(name) + " is '" + text + "', not a number of pixels");
  // Negative values are held to the same limit; at 16 pixels a cell, the largest cell number is
  // 62,500 either way.
  if (std::fabs(value) > largestPixels)
    at.fail(object, std::string(name) + " is " + text + ", far outside the map");
  return value;
}

MapObject readObject(const Placement& at, pugi::xml_node node) {
  MapObject object{node,
                   objectLabel(node.attribute("name").value(), node.attribute("id").value()),
                   0.0,
                   0.0,
                   0.0,
                   0.0,
                   static_cast<bool>(node.child("point"))};
  // The label is already set, because pixelAttribute needs it to name the object in a refusal.
  object.x = pixelAttribute(at, object, "x");
  object.y = pixelAttribute(at, object, "y");
  object.width = pixelAttribute(at, object, "width");
  object.height = pixelAttribute(at, object, "height");
  // A template instance may leave its type, size and properties to the template file, so this node
  // alone does not describe it.
  if (node.attribute("template"))
    at.fail(object, "comes from a template; detach it (Tiled: Detach Template)");
  // Tiled by default anchors a tile object on an orthogonal map at its bottom left, so its y would
  // point to the wrong row.
  if (node.attribute("gid")) at.fail(object, "is a tile object; use a point or a rectangle");
  if (node.attribute("rotation").as_double() != 0.0) at.fail(object, "is rotated");
  // These shapes carry x and y like any other object, and an ellipse a size too, so without this
  // test they could pass as rectangles.
  for (const char* shape : {"ellipse", "polygon", "polyline", "text"})
    if (node.child(shape)) at.fail(object, std::string("is a ") + shape + "; use a point or a rectangle");
  return object;
}

}  // namespace

// build.source and build.map must be set beforehand: the first names the file in every refusal,
// the second is written through without a check.
void placeObjects(pugi::xml_node group, int width, int height, const ItemNames& items, MapBuild& build) {
  const Placement at{build.source, width, height, items, build};
  for (pugi::xml_node node : group.children("object")) {
    const MapObject object = readObject(at, node);
    // Tiled 1.8 writes the object type as `type`; later versions call it `class`.
    const std::string type =
        node.attribute("type") ? node.attribute("type").value() : node.attribute("class").value();
    if (type == "townsperson") {
      placeTownsperson(at, object);
    } else if (type == "exit") {
      placeExit(at, object);
    } else if (type == "item") {
      placeItem(at, object);
    } else if (type == "start") {
      placeStart(at, object);
    } else {
      // Geometry faults come first, because readObject has already run; only an object that passed
      // it is refused for its type.
      at.fail(object, (type.empty() ? std::string("has no type") : "has type '" + type + "'") +
                          "; it must be townsperson, exit, item or start");
    }
  }
}

}  // namespace velmora::mapc
