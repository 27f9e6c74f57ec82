/*
 * Reads the art folder into one AssetSet: palettes, fonts, sprites, cursor and title pictures.
 * Constant descriptions of the fonts and sprite sheets drive shared loaders, which read a file at
 * its required size, check it against the rules and cut it into glyphs or frames. The rules return
 * an optional fault text, which is thrown as an AssetError naming the source file. The first fault
 * therefore ends the load, and the caller gets a complete set or none.
 */
#include "assetc/asset_loader.h"

#include <optional>
#include <span>
#include <string>

#include "assetc/asset_error.h"
#include "assetc/font_metrics.h"
#include "assetc/font_rules.h"
#include "assetc/palette_rules.h"
#include "assetc/png_reader.h"
#include "assetc/run_length.h"
#include "assetc/source_text.h"
#include "assetc/sprite_rules.h"

namespace velmora::assetc {
namespace {

using std::filesystem::path;
using PaletteRule = std::optional<std::string> (*)(const Palette&);
using GlyphSizeRule = std::optional<std::string> (*)(const GlyphMetrics&);

// Paths are relative to the art folder. The layout fixes the codes, the cells and the sheet size,
// while sizeRule holds the glyph limits that differ between the two fonts.
struct FontSource {
  const char* sheet;
  const char* metrics;
  FontLayout layout;
  GlyphSizeRule sizeRule;
};

// A sheet is a single row of equal frames, so its width must be frameWidth * frameCount. The span
// does not own its ranges; they have to outlive the description.
struct SpriteSource {
  const char* sheet;
  int frameWidth;
  int frameHeight;
  int frameCount;
  std::span<const IndexRange> allowed;
};

constexpr FontSource smallFontSource{"fonts/smallFont.png", "fonts/smallFont.metrics", smallFontLayout,
                                     smallGlyphSizeFault};
constexpr FontSource largeFontSource{"fonts/largeFont.png", "fonts/largeFont.metrics", largeFontLayout,
                                     largeGlyphSizeFault};
// The hero sheet must be 16 * 8 = 128 pixels wide and 17 high; the townspeople sheet, with 16
// frames, 256 by 17.
constexpr SpriteSource heroSource{"sprites/hero.png", 16, 17, 8, heroIndices};
constexpr SpriteSource townspeopleSource{"sprites/townspeople.png", 16, 17, 16, townspeopleIndices};
constexpr SpriteSource frameTileSource{"sprites/frameTiles.png", 4, 4, 9, frameTileIndices};

// An empty optional means the rule was kept, and the call does nothing.
void refuseIf(const path& file, const std::optional<std::string>& fault) {
  if (fault) throw AssetError(sourceName(file), *fault);
}

// Every palette has to pass the first-entry rule; a null rule means that nothing more is asked.
// When both are broken, the first-entry fault is the one reported.
Palette loadPalette(const path& file, PaletteRule rule = nullptr) {
  const Palette palette = readGimpPalette(file);
  refuseIf(file, firstEntryFault(palette));
  if (rule != nullptr) refuseIf(file, rule(palette));
  return palette;
}

std::vector<GlyphMetrics> loadMetrics(const path& file, const FontSource& font) {
  std::vector<GlyphMetrics> metrics = readFontMetrics(file, font.layout.firstCode, font.layout.glyphCount);
  for (const GlyphMetrics& glyph : metrics) {
    if (auto fault = font.sizeRule(glyph)) {
      // Thrown here and not through refuseIf, because the message also needs the line of the
      // metrics file that holds the glyph.
      throw AssetError(sourceName(file), "line " + std::to_string(glyph.line) + ": " + *fault);
    }
  }
  return metrics;
}

// Glyphs come back in the order of the metrics, each cropped to its own size. The metrics are
// loaded first, so sizes have passed the font's rule before they are used to cut the sheet.
std::vector<IndexedImage> loadFont(const path& artDir, const FontSource& font) {
  const std::vector<GlyphMetrics> metrics = loadMetrics(artDir / font.metrics, font);
  const path sheetFile = artDir / font.sheet;
  const IndexedImage sheet =
      readIndexedPngOfSize(sheetFile, font.layout.sheetWidth(), font.layout.sheetHeight());
  std::vector<IndexedImage> glyphs;
  for (const GlyphMetrics& glyph : metrics) {
    const IndexedImage cell = fontCell(sheet, font.layout, glyph.code);
    // The whole cell is checked before the crop, which discards the pixels beyond the glyph's
    // width and height. The fault is reported against the sheet, not the metrics.
    refuseIf(sheetFile, glyphInkFault(cell, glyph));
    glyphs.push_back(cropImage(cell, 0, 0, glyph.width, glyph.height));
  }
  return glyphs;
}

std::vector<IndexedImage> loadSpriteFrames(const path& artDir, const SpriteSource& sprite,
                                           const std::string& frameWord) {
  const path file = artDir / sprite.sheet;
  const IndexedImage sheet =
      readIndexedPngOfSize(file, sprite.frameWidth * sprite.frameCount, sprite.frameHeight);
  std::vector<IndexedImage> frames = splitFrames(sheet, sprite.frameWidth, sprite.frameCount);
  for (std::size_t k = 0; k < frames.size(); ++k) {
    // Frames are numbered from 0 in the message, so the third one is "frame 2".
    refuseIf(file, disallowedIndexFault(frames[k], sprite.allowed, frameWord + " " + std::to_string(k)));
  }
  return frames;
}

std::vector<IndexedImage> loadFrameTiles(const path& artDir) {
  std::vector<IndexedImage> tiles = loadSpriteFrames(artDir, frameTileSource, "frame tile");
  // The interior tile has a rule of its own on top of the allowed indices. The index is taken from
  // the nine tiles split off the sheet, so frameTileInterior must stay below 9.
  refuseIf(artDir / frameTileSource.sheet, frameTileInteriorFault(tiles[frameTileInterior]));
  return tiles;
}

IndexedImage loadCursor(const path& artDir) {
  const path file = artDir / "sprites/cursor.png";
  IndexedImage cursor = readIndexedPngOfSize(file, 16, 13);
  refuseIf(file, disallowedIndexFault(cursor, cursorIndices, "the cursor"));
  return cursor;
}

void loadPalettes(const path& artDir, AssetSet& assets) {
  const path palettes = artDir / "palettes";
  assets.startupPalette = loadPalette(palettes / "startup.gpl");
  // Only the map base and fire palettes carry a second rule.
  assets.mapBasePalette = loadPalette(palettes / "mapBase.gpl", mapBasePaletteFault);
  // The file numbers start at 1 and the array at 0, so map1.gpl fills entry 0.
  assets.mapPalettes[0] = loadPalette(palettes / "map1.gpl");
  assets.mapPalettes[1] = loadPalette(palettes / "map2.gpl");
  assets.mapPalettes[2] = loadPalette(palettes / "map3.gpl");
  assets.firePalette = loadPalette(palettes / "fire.gpl", firePaletteFault);
  assets.titlePalette = loadPalette(palettes / "title.gpl");
  assets.creditsPalette = loadPalette(palettes / "credits.gpl");
  assets.storyPalette = loadPalette(palettes / "story.gpl");
}

// These pictures are checked for their exact size but not for the colour indices they use. The
// title panel is kept only as run-length rows, the others as plain images.
void loadTitleArt(const path& artDir, AssetSet& assets) {
  const path title = artDir / "title";
  assets.teamLogoMask = readIndexedPngOfSize(title / "teamLogoMask.png", 189, 34);
  assets.creditsPicture = readIndexedPngOfSize(title / "creditsPicture.png", 235, 93);
  assets.creditsTexture = readIndexedPngOfSize(title / "creditsTexture.png", 71, 73);
  assets.storyTexture = readIndexedPngOfSize(title / "storyTexture.png", 71, 71);
  assets.titlePanelRuns = encodeRunLengthRows(readIndexedPngOfSize(title / "titlePanel.png", 254, 70));
}

}  // namespace

// The order of the calls decides which fault is reported when several files are wrong: palettes
// come first and the title art last.
AssetSet loadAssets(const path& artDir) {
  AssetSet assets;
  loadPalettes(artDir, assets);
  assets.smallFont = loadFont(artDir, smallFontSource);
  assets.largeFont = loadFont(artDir, largeFontSource);
  assets.heroFrames = loadSpriteFrames(artDir, heroSource, "frame");
  assets.townspeopleFrames = loadSpriteFrames(artDir, townspeopleSource, "frame");
  assets.frameTiles = loadFrameTiles(artDir);
  assets.cursor = loadCursor(artDir);
  loadTitleArt(artDir, assets);
  return assets;
}

}  // namespace velmora::assetc
