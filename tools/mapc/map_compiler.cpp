/*
 * Compiles a Tiled map into a MapBuild. compileMap clears the build and runs the reading steps in
 * a fixed order over one shared MapSource: the map element gives the size, the properties the fill
 * tile and the tileset the tile count, and reading the layers depends on all three. Unused
 * townsperson records are parked last, because that needs the finished layers. A MapFault thrown
 * by a step ends the run and becomes compileMap's error line.
 */
#include "map_compiler.h"

#include <pugixml.hpp>

#include "layer_data.h"
#include "map_fault.h"
#include "map_objects.h"
#include "tileset.h"
#include "tmx_properties.h"
#include "xml_file.h"

namespace velmora::mapc {
namespace {

// Carries what the early steps find to the later ones: readMapElement sets width and height,
// readMapProperties fillTile, readMapTileset tileCount. map is a handle into the pugi document,
// which must stay alive as long as this is used.
struct MapSource {
  const std::string& file;
  const ItemNames& items;
  pugi::xml_node map;
  int width = 0, height = 0;  // cells
  int fillTile = 0;
  int tileCount = 0;
};

void readMapElement(MapSource& source) {
  const std::string& file = source.file;
  if (!source.map) refuse(file, "is not a Tiled map");
  if (std::string(source.map.attribute("orientation").value()) != "orthogonal")
    refuse(file,
           "is " + std::string(source.map.attribute("orientation").value()) + "; the map must be orthogonal");
  // A missing attribute reads as 0, so a map without "infinite" counts as finite, while one
  // without a tile size is refused below.
  if (source.map.attribute("infinite").as_int() != 0)
    refuse(file, "is an infinite map; give it a fixed size");
  if (source.map.attribute("tilewidth").as_int() != tileSize ||
      source.map.attribute("tileheight").as_int() != tileSize)
    refuse(file, "tiles are " + std::string(source.map.attribute("tilewidth").value()) + " x " +
                     source.map.attribute("tileheight").value() + " pixels; they must be 16 x 16");
  source.width = source.map.attribute("width").as_int();
  source.height = source.map.attribute("height").as_int();
  // Later code relies on these bounds: they keep every column and row passed to cellIndex within
  // the game's grid, and the layer decoder divides by width.
  if (source.width < 1 || source.width > mapColumns || source.height < 1 || source.height > mapRows)
    refuse(file, "is " + std::to_string(source.width) + " x " + std::to_string(source.height) +
                     " cells; a map is at most 240 x 200");
}

void readMapProperties(MapSource& source, MapBuild& build) {
  const PropertyReader properties(source.map, source.file, "map ", {"output", "palette", "fillTile"});
  const std::optional<std::string> output = properties.text("output");
  if (!output) properties.refuseProperty("output", "is missing");
  if (!isMapFileName(*output))
    properties.refuseProperty(
        "output", "is '" + *output + "'; a map file name is 1..19 letters, digits, '.', '_' or '-'");
  build.output = *output;
  build.map->paletteSelector = static_cast<std::uint8_t>(
      properties.numberIn("palette", firstPaletteSelector, lastPaletteSelector, std::nullopt));
  // A tile number, not a gid, so nothing is subtracted from it later; the range is that of the one
  // byte fillOutside writes.
  source.fillTile = static_cast<int>(properties.numberIn("fillTile", 0, 255, 0));
  build.fillTile = source.fillTile;
}

void readMapTileset(MapSource& source, const std::filesystem::path& tmxPath, MapBuild& build) {
  int count = 0;
  for (pugi::xml_node tileset : source.map.children("tileset")) {
    (void)tileset;
    ++count;
  }
  if (count != 1) refuse(source.file, "has " + std::to_string(count) + " tilesets; a map has exactly one");
  pugi::xml_node tileset = source.map.child("tileset");
  // With a single tileset starting at 1, a gid is the tile number plus 1, which readTileLayer
  // depends on.
  if (tileset.attribute("firstgid").as_int() != 1)
    refuse(source.file,
           "tileset's firstgid is " + std::string(tileset.attribute("firstgid").value()) + "; it must be 1");
  const std::string tsx = tileset.attribute("source").value();
  if (tsx.empty()) refuse(source.file, "tileset is embedded in the map; it must be an external .tsx");
  // The map names its tileset relative to its own folder, not to the working directory.
  const std::filesystem::path tsxPath = tmxPath.parent_path() / tsx;
  if (const std::string fault = readFault(tsxPath); !fault.empty())
    refuse(source.file, "tileset '" + tsx + "' " + fault);
  source.tileCount = readTileset(tsxPath, *build.map).tileCount;
}

// Tiled stores a layer row by row; the game column by column.
void readTileLayer(const MapSource& source, pugi::xml_node layer, bool upper, CompiledMap& map) {
  const std::string place = "layer '" + std::string(layer.attribute("name").value()) + "'";
  // readLayerData is given the map's size, so a layer with a size of its own must be refused
  // before its cells are split into rows.
  if (layer.attribute("width").as_int() != source.width ||
      layer.attribute("height").as_int() != source.height)
    refuse(source.file, place + " is not the size of the map");
  const std::vector<std::uint32_t> gids =
      readLayerData(layer.child("data"), source.width, source.height, source.file, place);
  auto& cells = upper ? map.upperLayer : map.groundLayer;
  for (int row = 0; row < source.height; ++row) {
    for (int column = 0; column < source.width; ++column) {
      // The flag bits are dropped without a message: 0x80000005 is read as gid 5, tile 4.
      const std::uint32_t gid = gids[static_cast<std::size_t>(row * source.width + column)] & ~gidFlagBits;
      const std::string at = place + ", " + cellText(column, row) + ": ";
      // Equal is still valid, since gids start at 1: a tileset of 100 tiles has gids 1..100,
      // stored as 0..99.
      if (gid > static_cast<std::uint32_t>(source.tileCount))
        refuse(source.file, at + "gid " + std::to_string(gid) + " is beyond the tileset's " +
                                std::to_string(source.tileCount) + " tiles");
      // An empty cell is stored as 0, and gid 1 would be stored as 0 too, so on the upper layer
      // the two could not be told apart.
      if (upper && gid == 1)
        refuse(source.file, at + "tile 0 cannot be drawn on the upper layer; leave the cell empty instead");
      cells[cellIndex(column, row)] = static_cast<std::uint8_t>(gid == 0 ? 0 : gid - 1);
    }
  }
}

// The compiled ground layer spans the full grid whatever the map's size: for a 100 x 50 map, cells
// from column 100 or row 50 on get the fill tile. Only the ground layer is written.
void fillOutside(const MapSource& source, CompiledMap& map) {
  for (int column = 0; column < mapColumns; ++column)
    for (int row = 0; row < mapRows; ++row)
      if (column >= source.width || row >= source.height)
        map.groundLayer[cellIndex(column, row)] = static_cast<std::uint8_t>(source.fillTile);
}

void readLayers(const MapSource& source, MapBuild& build) {
  bool ground = false, upper = false, objects = false;
  for (pugi::xml_node layer : source.map.children()) {
    const std::string kind = layer.name();
    const std::string name = layer.attribute("name").value();
    if (kind == "properties" || kind == "tileset" || kind == "editorsettings") continue;
    // Element kind and name must both match, so an object group called 'ground' is refused. The
    // pointer serves twice: it finds duplicates, and it tells readTileLayer which layer to fill.
    bool* seen = kind == "layer" && name == "ground"          ? &ground
                 : kind == "layer" && name == "upper"         ? &upper
                 : kind == "objectgroup" && name == "objects" ? &objects
                                                              : nullptr;
    if (!seen)
      refuse(source.file, kind + " '" + name +
                              "' is not read; a map has the tile layers 'ground' and 'upper' and the object "
                              "group 'objects'");
    if (*seen) refuse(source.file, kind + " '" + name + "' appears twice");
    *seen = true;
    if (kind == "layer") readTileLayer(source, layer, seen == &upper, *build.map);
  }
  if (!ground) refuse(source.file, "has no tile layer 'ground'");
  if (!upper) refuse(source.file, "has no tile layer 'upper'");
  fillOutside(source, *build.map);
  // Called after the loop, so that both tile layers are complete even if the group stands first in
  // the file. A map without the group is not refused here; placeObjects then gets an empty node.
  placeObjects(source.map.find_child_by_attribute("objectgroup", "name", "objects"), source.width,
               source.height, source.items, build);
}

// Records that no object fills are never in the layer; written stationary on a
// blocking cell that nothing else uses, they can neither move nor be met.
void parkUnusedRecords(const MapSource& source, MapBuild& build) {
  CompiledMap& map = *build.map;
  int parkColumn = -1, parkRow = -1;
  // Searches the full grid, so a cell outside a small map will do when its fill tile blocks. The
  // inner break leaves only the rows; the parkColumn test ends the outer loop.
  for (int column = 0; column < mapColumns && parkColumn < 0; ++column) {
    for (int row = 0; row < mapRows; ++row) {
      const std::size_t cell = cellIndex(column, row);
      if (map.tileAttributes[map.groundLayer[cell]] != 0 && map.townspeopleLayer[cell] == 0 &&
          map.itemLayer[cell] == 0 && map.exitLayer[cell] == 0) {
        parkColumn = column;
        parkRow = row;
        break;
      }
    }
  }
  if (parkColumn < 0)
    refuse(source.file, "has no free blocking cell to keep the unused townsperson records on");
  for (int number = 0; number < townspeopleCount; ++number) {
    // Records 1..townspeopleUsed belong to placed objects, and record 0 is parked in every map.
    // With 3 used, 0 and everything from 4 up are parked, all on the same cell.
    if (number >= 1 && number <= build.townspeopleUsed) continue;
    Townsperson& person = map.townspeople[static_cast<std::size_t>(number)];
    // Cleared first, so that fields not set below hold their defaults.
    person = Townsperson{};
    person.column = static_cast<std::int16_t>(parkColumn);
    person.row = static_cast<std::int16_t>(parkRow);
    person.stationary = 1;
    person.facing = facingDown;
    person.appearance = 1;
  }
}

}  // namespace

// Name "door" with id "7" gives "object 'door' (id 7)"; without a name it is "object (id 7)".
std::string objectLabel(const std::string& name, const std::string& id) {
  return (name.empty() ? std::string("object") : "object '" + name + "'") + " (id " + id + ")";
}

bool compileMap(const std::filesystem::path& tmxPath, const ItemNames& items, MapBuild& build,
                std::string& error) {
  // Starting afresh lets a caller reuse a MapBuild. After a failure it may be partly filled, so
  // its contents count only when true is returned.
  build = MapBuild{};
  build.source = sourceName(tmxPath);
  build.map = std::make_unique<CompiledMap>();
  try {
    pugi::xml_document document;
    loadXmlFile(tmxPath, document);
    // Holds build.source by reference, so the name must be set before this and left alone while
    // the steps run.
    MapSource source{build.source, items, document.child("map")};
    readMapElement(source);
    readMapProperties(source, build);
    readMapTileset(source, tmxPath, build);
    readLayers(source, build);
    parkUnusedRecords(source, build);
  } catch (const MapFault& fault) {
    // Only MapFault becomes a false return; other exceptions, such as std::bad_alloc, pass on to
    // the caller.
    error = fault.line;
    return false;
  }
  return true;
}

}  // namespace velmora::mapc
