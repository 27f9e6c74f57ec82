// The data compilers' parsers, called in the process on one input each:
// Tiled maps and tilesets (velmora-mapc), the item table CSV (velmora-items),
// indexed PNGs and GIMP palettes (velmora-assetc). A refusal is a defined
// outcome; an escaping exception, a crash or a broken round trip is a finding.
// The compilers open files by path, so an input is written to a fixed path in
// the run folder, beside copies of the real tilesets and their sheets.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

#include "assetc/asset_error.h"
#include "assetc/gpl_reader.h"
#include "assetc/png_reader.h"
#include "game/item_record.h"
#include "intro_tiles.h"
#include "item_table.h"
#include "map_compiler.h"
#include "map_fault.h"
#include "targets.h"
#include "tileset.h"
#include "world_check.h"

namespace velmora::fuzz {

namespace {

// The real tilesets under tmx/tilesets/ in the run folder, once.
const std::string& mapFolder() {
  static const std::string folder = [] {
    for (const char* name : {"outdoor", "interior", "cave"})
      for (const char* extension : {".tsx", ".png"}) {
        const std::string file = std::string(name) + extension;
        const Bytes bytes = sourceData("maps/tilesets/" + file);
        writeRunFile("tmx/tilesets/" + file, bytes.data(), bytes.size());
      }
    return runFolder() + "/tmx";
  }();
  return folder;
}

const mapc::ItemNames& itemNames() {
  static const mapc::ItemNames names = [] {
    mapc::ItemNames loaded;
    const Bytes csv = sourceData("items.csv");
    std::string error;
    if (!loaded.loadText(std::string(csv.begin(), csv.end()), "data/items.csv", error))
      brokenPromise("data/items.csv is refused: " + error);
    return loaded;
  }();
  return names;
}

}  // namespace

Outcome runTmx(const std::uint8_t* data, std::size_t size) {
  mapFolder();
  const std::string path = writeRunFile("tmx/map.tmx", data, size);
  mapc::MapBuild build;
  std::string error;
  if (!mapc::compileMap(path, itemNames(), build, error)) return parserOutcome(true, error);
  if (!mapc::checkMap(build, error)) return parserOutcome(true, error);
  const Bytes file = mapc::encodeMapFile(*build.map);
  if (file.size() != mapFileBytes)
    brokenPromise("a compiled map file of " + std::to_string(file.size()) + " bytes");
  return parserOutcome(false, build.output);
}

Outcome runTsx(const std::uint8_t* data, std::size_t size) {
  const std::string path = mapFolder() + "/tilesets/fuzz.tsx";
  writeRunFile("tmx/tilesets/fuzz.tsx", data, size);
  // One map for every input: the tileset writes only its tiles and their
  // attributes, which start each input cleared as in a new map.
  static const auto map = std::make_unique<mapc::CompiledMap>();
  map->tileGraphics.fill(0);
  map->tileAttributes.fill(0);
  try {
    const mapc::TilesetInfo info = mapc::readTileset(path, *map);
    return parserOutcome(false, std::to_string(info.tileCount) + " tiles");
  } catch (const mapc::MapFault& fault) {
    return parserOutcome(true, fault.line);
  }
}

// Even first byte: the rest is a CSV to compile; its table must decompile to a
// CSV that compiles back to the same bytes. Odd: the rest is an "items.dat",
// whose CSV must compile back to its first 82,500 bytes, zeros past its end.
Outcome runItemCsv(const std::uint8_t* data, std::size_t size) {
  const bool table = size > 0 && (data[0] & 1) != 0;
  if (size > 0) {
    ++data;
    --size;
  }
  std::vector<std::uint8_t> file;
  std::string error;
  if (!table) {
    if (!items::compileItemTable(std::string(data, data + size), "items.csv", file, error))
      return parserOutcome(true, error);
  } else {
    file.assign(data, data + std::min(size, items::fileBytes));
    file.resize(items::fileBytes);
  }
  const std::string csv = items::decompileItemTable(file);
  std::vector<std::uint8_t> again;
  if (!items::compileItemTable(csv, "decompiled.csv", again, error))
    brokenPromise("a decompiled table is refused: " + error);
  if (again != file) brokenPromise("a table does not survive its CSV");
  return parserOutcome(false, "");
}

Outcome runPng(const std::uint8_t* data, std::size_t size) {
  const std::string path = writeRunFile("png/image.png", data, size);
  try {
    const assetc::IndexedImage image = assetc::readIndexedPng(path);
    if (image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
      brokenPromise("an image of " + assetc::sizeText(image.width, image.height) + " has " +
                    std::to_string(image.pixels.size()) + " pixels");
    if (image.width == introc::bandWidth && image.height == introc::bandHeight)
      introc::introTilesFromBand(image);
    return parserOutcome(false, assetc::sizeText(image.width, image.height));
  } catch (const assetc::AssetError& error) {
    return parserOutcome(true, error.what());
  }
}

Outcome runGpl(const std::uint8_t* data, std::size_t size) {
  try {
    const assetc::Palette palette =
        assetc::parseGimpPalette(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.gpl");
    for (std::uint8_t component : palette)
      if (component > 63) brokenPromise("a palette component of " + std::to_string(component));
    return parserOutcome(false, "");
  } catch (const assetc::AssetError& error) {
    return parserOutcome(true, error.what());
  }
}

}  // namespace velmora::fuzz
