/*
 * Builds small Tiled maps, tilesets and an item table in code, writes them to a folder and runs
 * the map compiler on them. Objects and properties are plain XML fragments that the helpers return
 * as strings and callers join with +; a MapFixture collects them with its two layers of tile
 * numbers. SourceFolder::write turns a fixture into a .tmx file, or a tileset file with its PNG
 * sheet, and SourceFolder::compile passes a written map to compileMap. A map refers to its tileset
 * by file name alone, so both have to be in the folder before a compile that needs them.
 */
#include "map_fixture.h"

#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace velmora::mapc::testing {
namespace {

// An RGB sheet shows the same indices as grey levels, the way a painter's
// export without a palette would.
void writePng(const std::filesystem::path& path, int width, int height,
              const std::vector<std::uint8_t>& pixels, bool indexed) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path.string());
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Gives each index a distinct colour; index 40 becomes red 40, green 215 and blue 24, since 280
  // is cut to its low byte.
  std::vector<png_color> palette(256);
  for (int i = 0; i < 256; ++i)
    palette[static_cast<std::size_t>(i)] = {static_cast<png_byte>(i), static_cast<png_byte>(255 - i),
                                            static_cast<png_byte>(i * 7)};
  // The palette has to be set before png_write_info, which writes out the header chunks ahead of
  // the pixel rows.
  if (indexed) png_set_PLTE(png, info, palette.data(), 256);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* indices = pixels.data() + static_cast<std::size_t>(y) * width;
    if (indexed) {
      // An indexed row is already one byte per pixel, so it goes out straight from the caller's
      // buffer, which libpng only reads.
      png_write_row(png, const_cast<png_bytep>(indices));
      continue;
    }
    // x counts bytes, not pixels: bytes 0, 1 and 2 all take indices[0], which makes red, green and
    // blue equal.
    for (int x = 0; x < width * 3; ++x) row[static_cast<std::size_t>(x)] = indices[x / 3];
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // libpng writes through this handle, so it is closed only after png_write_end and the destroy
  // call.
  std::fclose(file);
}

// Takes three bytes at a time and emits four digits, padding a short last group with '='. The
// bytes 1, 0, 0, 0 give "AQAAAA==": one full group, then a single byte with two pads. Empty input
// gives an empty string.
std::string base64(const std::vector<std::uint8_t>& bytes) {
  static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::uint32_t group = bytes[i] << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                                (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    text += digits[group >> 18 & 63];
    text += digits[group >> 12 & 63];
    text += i + 1 < bytes.size() ? digits[group >> 6 & 63] : '=';
    text += i + 2 < bytes.size() ? digits[group & 63] : '=';
  }
  return text;
}

// Compresses in a single call. Window bits of 15 ask zlib for its own header and trailer, and 31
// (15 + 16) for a gzip wrapper.
std::vector<std::uint8_t> deflated(const std::vector<std::uint8_t>& bytes, bool gzip) {
  z_stream stream{};
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, gzip ? 31 : 15, 8, Z_DEFAULT_STRATEGY);
  // deflateBound gives the worst-case size for this stream's settings, so one deflate call with
  // Z_FINISH has room to finish; the buffer is then cut to the bytes really produced.
  std::vector<std::uint8_t> packed(deflateBound(&stream, static_cast<uLong>(bytes.size())));
  stream.next_in = const_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = packed.data();
  stream.avail_out = static_cast<uInt>(packed.size());
  deflate(&stream, Z_FINISH);
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  return packed;
}

// Writes one layer in the form map.encoding selects: "csv", "xml" for one tile element per cell,
// or else base64 with an optional compression suffix. The numbers are global tile ids in row
// order, with 0 for an empty cell.
std::string layerXml(const MapFixture& map, const std::string& name, int id,
                     const std::vector<std::uint32_t>& gids) {
  std::string xml = " <layer id=\"" + std::to_string(id) + "\" name=\"" + name + "\" width=\"" +
                    std::to_string(map.width) + "\" height=\"" + std::to_string(map.height) + "\">\n";
  if (map.encoding == "csv" || map.encoding == "xml") {
    xml += map.encoding == "csv" ? "  <data encoding=\"csv\">\n" : "  <data>\n";
    for (std::size_t i = 0; i < gids.size(); ++i) {
      if (map.encoding == "xml") {
        xml += "<tile gid=\"" + std::to_string(gids[i]) + "\"/>";
      } else {
        // Every number but the last is followed by a comma, including the one that ends a row, and
        // a line break follows each map.width numbers.
        xml += std::to_string(gids[i]) + (i + 1 < gids.size() ? "," : "");
        if ((i + 1) % static_cast<std::size_t>(map.width) == 0) xml += "\n";
      }
    }
  } else {
    std::vector<std::uint8_t> bytes;
    // The format stores each id as four bytes, lowest first, whatever the host's byte order: 258
    // becomes 2, 1, 0, 0.
    for (std::uint32_t gid : gids)
      for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(gid >> shift));
    // Skips "base64" and the separator after it, so "base64-gzip" yields "gzip", while plain
    // "base64" has six characters and yields no compression. The suffix is also written as the
    // compression attribute, and anything but "gzip" is packed as a zlib stream.
    const std::string compression = map.encoding.size() > 7 ? map.encoding.substr(7) : "";
    if (!compression.empty()) bytes = deflated(bytes, compression == "gzip");
    xml += "  <data encoding=\"base64\"" +
           (compression.empty() ? "" : " compression=\"" + compression + "\"") + ">\n   " + base64(bytes) +
           "\n";
  }
  return xml + "  </data>\n </layer>\n";
}

// Leaves the tag open so that the caller can add position and size before closing it. An empty
// name or type drops the attribute altogether.
std::string objectHead(int id, const std::string& name, const std::string& type) {
  return "  <object id=\"" + std::to_string(id) + "\"" + (name.empty() ? "" : " name=\"" + name + "\"") +
         (type.empty() ? "" : " type=\"" + type + "\"");
}

std::string propertiesXml(const std::string& properties) {
  return properties.empty() ? "" : "   <properties>\n" + properties + "   </properties>\n";
}

}  // namespace

// Keeps values in 0 to 119 for non-negative arguments. Tile 30 at x 2, y 1 gives 155 % 120 = 35.
// Tiles 24 apart look identical, because 24 * 5 is exactly 120.
std::uint8_t patternPixel(int tile, int x, int y) {
  return static_cast<std::uint8_t>((tile * 5 + x + y * 3) % 120);
}

// Ids here are local to the tileset and start at 0, so a map layer refers to tile 188 as 189. That
// tile runs through frames 188 to 191, 114 milliseconds each.
TilesetFixture::TilesetFixture() {
  for (int blocking : {wallTile, 180, 181})
    tiles += " <tile id=\"" + std::to_string(blocking) +
             "\">\n  <properties>\n   <property name=\"blocking\" type=\"bool\" value=\"true\"/>\n  "
             "</properties>\n"
             " </tile>\n";
  tiles += " <tile id=\"188\">\n  <animation>\n";
  for (int frame = 188; frame < 192; ++frame)
    tiles += "   <frame tileid=\"" + std::to_string(frame) + "\" duration=\"114\"/>\n";
  tiles += "  </animation>\n </tile>\n";
}

// Starts with wall everywhere and an empty upper layer, then lays floor over the rectangle, whose
// four bounds are all inclusive: 20, 12, 27, 18 gives 8 by 7 cells. The + 1 turns a local tile id
// into a global one, matching the firstgid of 1 that SourceFolder::write puts in the map.
MapFixture::MapFixture(const std::string& output, int left, int top, int right, int bottom)
    : properties(stringProperty("output", output) + intProperty("palette", 2)),
      ground(static_cast<std::size_t>(width * height), wallTile + 1),
      upper(static_cast<std::size_t>(width * height), 0) {
  for (int row = top; row <= bottom; ++row)
    for (int column = left; column <= right; ++column) setGround(column, row, floorTile);
}

// Places the point low in its cell and centred across it, in pixels: column 24, row 14 gives x 392
// and y 239.5, which still divides down to row 14.
std::string pointObject(int id, const std::string& name, const std::string& type, int column, int row,
                        const std::string& properties) {
  return objectHead(id, name, type) + " x=\"" + std::to_string(column * 16 + 8) + "\" y=\"" +
         std::to_string(row * 16 + 15) + ".5\">\n" + propertiesXml(properties) + "   <point/>\n  </object>\n";
}

// Takes position and size in cells and writes pixels, so a 2 by 1 door at column 26, row 17
// becomes x 416, y 272, width 32, height 16. Without properties the element closes itself.
std::string rectangleObject(int id, const std::string& name, const std::string& type, int column, int row,
                            int columns, int rows, const std::string& properties) {
  std::string xml = objectHead(id, name, type) + " x=\"" + std::to_string(column * 16) + "\" y=\"" +
                    std::to_string(row * 16) + "\" width=\"" + std::to_string(columns * 16) + "\" height=\"" +
                    std::to_string(rows * 16) + "\"";
  return properties.empty() ? xml + "/>\n" : xml + ">\n" + propertiesXml(properties) + "  </object>\n";
}

// The value goes into the attribute exactly as given, so it must already be valid there. The
// trailing line break lets several properties be joined with +.
std::string stringProperty(const std::string& name, const std::string& value) {
  return "    <property name=\"" + name + "\" value=\"" + value + "\"/>\n";
}
std::string intProperty(const std::string& name, int value) {
  return "    <property name=\"" + name + "\" type=\"int\" value=\"" + std::to_string(value) + "\"/>\n";
}
std::string boolProperty(const std::string& name, bool value) {
  return "    <property name=\"" + name + "\" type=\"bool\" value=\"" + (value ? "true" : "false") + "\"/>\n";
}

// The exits lead to cells inside the floor of houseMap, whose own exit returns to column 23, row
// 16 here, next to the child. The sign stands at row 11, just above the floor.
MapFixture villageMap() {
  MapFixture map("maps.001", 20, 12, 27, 18);
  map.file = "village.tmx";
  map.setGround(21, 17, 180);
  map.setUpper(21, 13, 5);
  // The baker's message is element text, not a value attribute, because an XML parser turns a line
  // break inside an attribute into a space.
  map.objects =
      pointObject(1, "baker", "townsperson", 24, 14,
                  "    <property name=\"message\">Fresh bread!\nTwo a penny.</property>\n" +
                      intProperty("appearance", 2) + stringProperty("facing", "left") +
                      boolProperty("stationary", true)) +
      pointObject(2, "child", "townsperson", 22, 16, "") +
      rectangleObject(3, "door", "exit", 26, 17, 2, 1,
                      stringProperty("map", "maps.002") + intProperty("x", 12) + intProperty("y", 10)) +
      rectangleObject(4, "cellar", "exit", 27, 12, 1, 1,
                      stringProperty("map", "maps.002") + intProperty("x", 15) + intProperty("y", 9)) +
      rectangleObject(5, "back door", "exit", 20, 18, 1, 1,
                      stringProperty("map", "maps.002") + intProperty("x", 12) + intProperty("y", 10)) +
      pointObject(6, "chest", "item", 21, 17, stringProperty("item", "Healing Herb")) +
      rectangleObject(7, "sign", "item", 24, 11, 1, 1, stringProperty("item", "100"));
  return map;
}

MapFixture houseMap() {
  MapFixture map("maps.002", 11, 8, 16, 12);
  map.file = "house.tmx";
  map.objects =
      rectangleObject(1, "way out", "exit", 11, 12, 1, 1,
                      stringProperty("map", "maps.001") + intProperty("x", 23) + intProperty("y", 16));
  return map;
}

// Has the same floor and exit as houseMap but adds a "start" object. No exit in the village or the
// house leads here.
MapFixture caveMap() {
  MapFixture map("maps.003", 11, 8, 16, 12);
  map.file = "cave.tmx";
  map.objects =
      rectangleObject(1, "way up", "exit", 11, 12, 1, 1,
                      stringProperty("map", "maps.001") + intProperty("x", 23) + intProperty("y", 16)) +
      pointObject(9, "here", "start", 13, 10, "");
  return map;
}

// Two rows share the name Signpost, so only a number tells them apart, and the village sign uses
// "100". Rows 255 and 300 lie on either side of the largest value a byte can hold. No field
// contains a comma.
const char* fixtureItemsCsv =
    "number,name,text,kind,user,hpEffect,tpEffect,goldEffect,agility,power,damage,defend,pickUp,price,"
    "shopNumber\n"
    "1,Healing Herb,Restores 150 hitpoints.,usable,0,150,0,0,0,0,0,0,1,12,0\n"
    "100,Signpost,North: the woods.,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "101,Signpost,South: the quarry.,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "255,Last Lamp,The last item a map can hold.,usable,0,0,0,0,0,0,0,0,1,5,0\n"
    "300,Far Lantern,Too far along the table for a map.,usable,0,0,0,0,0,0,0,0,1,5,0\n";

ItemNames fixtureItems() {
  ItemNames items;
  std::string error;
  if (!items.loadText(fixtureItemsCsv, "items.csv", error)) throw std::runtime_error(error);
  return items;
}

// Binary mode keeps line breaks as written on every platform. An existing file of that name is
// replaced.
void SourceFolder::writeText(const std::string& name, const std::string& text) const {
  std::ofstream(path() / name, std::ios::binary) << text;
}

void SourceFolder::write(const TilesetFixture& tileset) const {
  const int width = tileset.columns * 16, height = tileset.rows * 16;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height));
  // Splits each sheet pixel into a tile number, counted row by row, and a position within it: x
  // 35, y 20 is pixel 3, 4 of tile columns + 2.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels[static_cast<std::size_t>(y * width + x)] =
          tileset.pixel(y / 16 * tileset.columns + x / 16, x % 16, y % 16);
  // With Sheet::missing no image is written, yet the tileset below still names one.
  if (tileset.sheet != TilesetFixture::Sheet::missing)
    writePng(path() / tileset.image, width, height, pixels, tileset.sheet == TilesetFixture::Sheet::indexed);
  writeText(
      tileset.file,
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<tileset version=\"1.8\" tiledversion=\"1.8.2\" name=\"tiles\" tilewidth=\"16\" tileheight=\"16\" "
      "tilecount=\"" +
          std::to_string(tileset.columns * tileset.rows) + "\" columns=\"" + std::to_string(tileset.columns) +
          "\">\n <image source=\"" + tileset.image + "\" width=\"" + std::to_string(width) + "\" height=\"" +
          std::to_string(height) + "\"/>\n" + tileset.tiles + "</tileset>\n");
}

// For properties of a custom enum: storage is the underlying type, and propertyType names the enum
// itself.
std::string enumProperty(const std::string& name, const std::string& storage, const std::string& propertyType,
                         const std::string& value) {
  return "    <property name=\"" + name + "\" type=\"" + storage + "\" propertytype=\"" + propertyType +
         "\" value=\"" + value + "\"/>\n";
}

void SourceFolder::write(const MapFixture& map) const {
  std::string text =

      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<map version=\"1.8\" tiledversion=\"1.8.2\" orientation=\"orthogonal\" renderorder=\"right-down\" "
      "width=\"" +
      std::to_string(map.width) + "\" height=\"" + std::to_string(map.height) +
      "\" tilewidth=\"16\" tileheight=\"16\" infinite=\"0\" nextlayerid=\"4\" "
      "nextobjectid=\"100\">\n <properties>\n" +
      map.properties +
      " </properties>\n"
      " <tileset firstgid=\"1\" source=\"" +
      map.tileset + "\"/>\n" + layerXml(map, "ground", 1, map.ground) + layerXml(map, "upper", 2, map.upper) +
      " <objectgroup id=\"3\" name=\"objects\">\n" + map.objects + " </objectgroup>\n</map>\n";
  // Edits run in order on the finished text, each replacing only the first match, so a later edit
  // sees the result of earlier ones. One that matches nothing throws before the file is written,
  // so a test cannot go on with an unchanged map.
  for (const auto& [from, to] : map.edits) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos) throw std::runtime_error("the fixture has no '" + from + "' to edit");
    text.replace(at, from.size(), to);
  }
  writeText(map.file, text);
}

bool SourceFolder::compile(const std::string& file, MapBuild& build, std::string& error) const {
  const bool compiled = compileMap(path() / file, fixtureItems(), build, error);
  const std::string prefix = path().generic_string() + "/";
  // Removes the folder from the message so tests can compare it with fixed text wherever the
  // folder lies. The prefix is never empty, so each pass shortens the message and the loop ends.
  for (std::size_t at; (at = error.find(prefix)) != std::string::npos;) error.erase(at, prefix.size());
  return compiled;
}

}  // namespace velmora::mapc::testing
