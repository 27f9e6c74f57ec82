/*
 * Turns a .tsx file and the sheet it names into pixels and blocking flags inside a CompiledMap.
 * readTileset checks the tileset's own attributes, then readSheet copies the image and sets
 * info.tileCount, and only then can readTiles check tile ids and animations against that count.
 * Every fault goes to refuse, which does not return, so each step relies on the checks before it.
 * The map is written along the way and may be partly filled when a later check refuses.
 */
#include "tileset.h"

#include "assetc/asset_error.h"
#include "assetc/png_reader.h"
#include "map_fault.h"
#include "tmx_properties.h"
#include "xml_file.h"

namespace velmora::mapc {
namespace {

void readSheet(const std::string& file, const std::filesystem::path& imagePath, const std::string& imageName,
               CompiledMap& map, TilesetInfo& info) {
  if (const std::string fault = readFault(imagePath); !fault.empty())
    refuse(file, "image '" + imageName + "' " + fault);
  assetc::IndexedImage sheet;
  try {
    sheet = assetc::readIndexedPng(imagePath);
  } catch (const assetc::AssetError& error) {
    // The reader's error is restated as a refusal, so the message names the tileset file and the
    // image as the .tsx spells it.
    refuse(file, "image '" + imageName + "' " + error.fault());
  }
  // Zero needs its own test because 0 is a whole multiple of 16 and would pass the remainder
  // checks.
  if (sheet.width % tileSize != 0 || sheet.height % tileSize != 0 || sheet.width == 0 || sheet.height == 0)
    refuse(file, "image '" + imageName + "' is " + assetc::sizeText(sheet.width, sheet.height) +
                     " pixels; both sides must be whole multiples of 16");
  const int columns = sheet.width / tileSize;
  info.tileCount = columns * (sheet.height / tileSize);
  // Ground and upper layers hold a tile number in one byte, so 255 is the highest a map can name.
  // The check comes before the copy, which uses the tile number as an index into tileGraphics.
  if (info.tileCount > 256)
    refuse(file, "image '" + imageName + "' holds " + std::to_string(info.tileCount) +
                     " tiles; a map has at most 256");
  for (int tile = 0; tile < info.tileCount; ++tile) {
    // Tiles are numbered row by row from the top left. In a sheet 128 pixels wide there are 8
    // columns, so tile 17 starts at left 17 % 8 * 16 = 16 and top 17 / 8 * 16 = 32.
    const int left = tile % columns * tileSize, top = tile / columns * tileSize;
    for (int y = 0; y < tileSize; ++y) {
      for (int x = 0; x < tileSize; ++x) {
        const std::uint8_t colour = sheet.at(left + x, top + y);
        if (colour > largestColour)
          refuse(file, "image '" + imageName + "': tile " + std::to_string(tile) + ", pixel (" +
                           std::to_string(x) + ", " + std::to_string(y) + ") is colour " +
                           std::to_string(colour) + "; map tiles use colours 0..119");
        // The sheet's rows are regrouped so that each tile's pixels lie together, row after row,
        // at tile * tileBytes.
        map.tileGraphics[static_cast<std::size_t>(tile) * tileBytes +
                         static_cast<std::size_t>(y * tileSize + x)] = colour;
      }
    }
  }
}

// The game animates every ground value from 188 on by itself; a Tiled
// animation only previews that, so it has to show exactly what the game will.
void checkAnimation(const std::string& file, pugi::xml_node animation, int tile, const TilesetInfo& info) {
  const std::string place = "tile " + std::to_string(tile);
  if (tile < firstAnimatedTile)
    refuse(file, place + " is animated, but the game animates only tiles 188..255");
  std::string shown, expected;
  bool sameFrames = true;
  int frame = 0;
  for (pugi::xml_node node : animation.children("frame")) {
    const int id = node.attribute("tileid").as_int(-1);
    shown += (frame ? ", " : "") + std::to_string(id);
    // Numbers wrap after 255, so tile 254 must show 254, 255, 0, 1. A frame without a tileid reads
    // as -1 and never matches.
    sameFrames = sameFrames && id == (tile + frame) % 256;
    ++frame;
  }
  for (int i = 0; i < animationFrames; ++i) expected += (i ? ", " : "") + std::to_string((tile + i) % 256);
  // The count is tested too, because sameFrames stays true for an animation with no frames or with
  // only the first few.
  if (!sameFrames || frame != animationFrames)
    refuse(file, place + ": animation shows " + (shown.empty() ? "no frames" : "tiles " + shown) +
                     "; the game shows tiles " + expected + " in turn");
  // Durations get a second pass, so that a wrong tile sequence is reported before a wrong time.
  frame = 0;
  for (pugi::xml_node node : animation.children("frame")) {
    ++frame;
    const int duration = node.attribute("duration").as_int(-1);
    if (duration != animationFrameMs)
      refuse(file, place + ": animation frame " + std::to_string(frame) + " lasts " +
                       node.attribute("duration").value() + " ms; the game shows each for 114 ms");
  }
  // The sequence may run past the end of a short sheet: with 200 tiles, tile 198 needs 200 and 201
  // and is refused at 200.
  for (int i = 0; i < animationFrames; ++i)
    if ((tile + i) % 256 >= info.tileCount)
      refuse(file, place + ": animation frame tile " + std::to_string((tile + i) % 256) +
                       " is not in the image's " + std::to_string(info.tileCount) + " tiles");
}

void readTiles(const std::string& file, pugi::xml_node tileset, CompiledMap& map, const TilesetInfo& info) {
  for (pugi::xml_node node : tileset.children("tile")) {
    const int tile = node.attribute("id").as_int(-1);
    // A missing id reads as -1 and is refused here, before the number is used as an index.
    if (tile < 0 || tile >= info.tileCount)
      refuse(file, "tile " + std::string(node.attribute("id").value()) + " is not in the image's " +
                       std::to_string(info.tileCount) + " tiles");
    const PropertyReader properties(node, file, "tile " + std::to_string(tile) + ": ", {"blocking"});
    // A listed tile without the property gets 0; tiles the .tsx does not list keep the attribute
    // the map came with.
    map.tileAttributes[static_cast<std::size_t>(tile)] = properties.flag("blocking").value_or(false) ? 1 : 0;
    if (pugi::xml_node animation = node.child("animation")) checkAnimation(file, animation, tile, info);
  }
}

}  // namespace

TilesetInfo readTileset(const std::filesystem::path& tsxPath, CompiledMap& map) {
  TilesetInfo info{sourceName(tsxPath), 0};
  pugi::xml_document document;
  loadXmlFile(tsxPath, document);
  pugi::xml_node tileset = document.child("tileset");
  if (!tileset) refuse(info.file, "is not a Tiled tileset");
  // An absent size reads as 0 and is refused as well.
  if (tileset.attribute("tilewidth").as_int() != tileSize ||
      tileset.attribute("tileheight").as_int() != tileSize)
    refuse(info.file, "tiles are " + std::string(tileset.attribute("tilewidth").value()) + " x " +
                          tileset.attribute("tileheight").value() + " pixels; they must be 16 x 16");
  // Absent attributes read as 0, which is the accepted value.
  if (tileset.attribute("spacing").as_int() != 0 || tileset.attribute("margin").as_int() != 0)
    refuse(info.file, "has spacing or a margin; the tiles must lie edge to edge");
  pugi::xml_node image = tileset.child("image");
  if (!image || !*image.attribute("source").value())
    refuse(info.file, "has no image; it must be one sheet of 16 x 16 tiles");
  const std::string imageName = image.attribute("source").value();
  // The image path is resolved against the .tsx file's folder, not the working directory.
  readSheet(info.file, tsxPath.parent_path() / imageName, imageName, map, info);
  readTiles(info.file, tileset, map, info);
  return info;
}

}  // namespace velmora::mapc
