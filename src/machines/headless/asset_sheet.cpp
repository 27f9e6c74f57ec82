/*
 * Draws the built-in fonts, images and palettes onto one RGB canvas of fixed width and writes it
 * as a PNG. writeAssetSheet carries y down from row to row; the font helpers return where their
 * block ends, and swatches returns the x for the next block. Drawing ends in Sheet::put, which
 * looks the index up in a palette and lengthens the canvas when a pixel falls below it.
 */
#include "machines/headless/asset_sheet.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "assets/assets.h"
#include "pictures/png_writer.h"
#include "platform/dac_to_rgb.h"
#include "platform/frame_buffers.h"
#include "title/run_length_image.h"
#include "ui/text.h"

namespace velmora {

namespace {

// Just holds eight palette blocks 136 apart: the last starts at 960 and its squares end at 1086.
constexpr int sheetWidth = 1088;

struct Sheet {
  // Three bytes a pixel, row after row; the size stays height * sheetWidth * 3.
  std::vector<std::uint8_t> rgb;
  int height = 0;

  void grow(int rows) {
    if (rows <= height) return;
    // The width is fixed, so rows already drawn keep their place and only the new ones get the
    // grey 40.
    rgb.resize(static_cast<std::size_t>(rows) * sheetWidth * 3, 40);
    height = rows;
  }
  void put(int x, int y, const std::uint8_t* palette, std::uint8_t index) {
    if (x < 0 || x >= sheetWidth || y < 0) return;
    // Must come before the pointer below is taken, as resizing may move the storage.
    grow(y + 1);
    std::uint8_t* pixel = &rgb[(static_cast<std::size_t>(y) * sheetWidth + x) * 3];
    for (int c = 0; c < 3; ++c) pixel[c] = dacTo8Bit(palette[index * 3 + c]);
  }
  // Indexed pixels enlarged; 0 shown as the sheet's background where transparent.
  void image(int x, int y, const std::uint8_t* pixels, int width, int height, const std::uint8_t* palette,
             int scale, bool zeroIsTransparent) {
    for (int row = 0; row < height; ++row)
      for (int column = 0; column < width; ++column) {
        const std::uint8_t index = pixels[row * width + column];
        if (zeroIsTransparent && index == 0) continue;
        for (int sy = 0; sy < scale; ++sy)
          for (int sx = 0; sx < scale; ++sx)
            put(x + column * scale + sx, y + row * scale + sy, palette, index);
      }
    // Transparent rows at the bottom draw nothing, yet still count towards the sheet's height.
    grow(y + height * scale);
  }
  void record(int x, int y, ImageRecord record, const std::uint8_t* palette, int scale, bool transparent) {
    image(x, y, imagePixels(record), imageWidth(record), imageHeight(record), palette, scale, transparent);
  }
};

// The palette the map screen has: a map palette's tile colours and the base.
std::vector<std::uint8_t> mapScreenPalette(int map) {
  std::vector<std::uint8_t> palette(mapBasePalette, mapBasePalette + paletteBytes);
  // 360 bytes are colours 0 to 119, three bytes each; 120 to 255 stay the base palette's.
  std::memcpy(palette.data(), mapPalettes[map], 360);
  return palette;
}

// Text drawn by the game's own routines into a 320-wide buffer of the window
// interior colour, then enlarged onto the sheet.
int smallFontSamples(Sheet& sheet, int y) {
  static std::uint8_t buffer[320 * 100];
  std::memset(buffer, 136, sizeof buffer);
  // The text routines take no buffer: they draw into the target set here, which is cleared once
  // the samples are done.
  setDrawTarget(buffer, sizeof buffer);
  drawString(6, 4, " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNO");
  drawString(6, 17, "PQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~\x7f");
  drawString(6, 34, "You found a Healing Herb!");
  drawString(6, 47, "Hitpoints: 1120/1100   Gold: 27650");
  drawTextLines("The quick brown fox jumps over the`lazy dog. Esc to exit game.", 6, 64);
  setDrawTarget(nullptr);
  sheet.image(0, y, buffer, 320, 100, mapBasePalette, 3, false);
  return y + 300;
}

int largeFontSamples(Sheet& sheet, int y) {
  int x = 8;
  for (int code = 32; code <= 122; ++code) {
    const Glyph glyph = largeFont[code - 32];
    // A glyph that would pass the right margin of 8 starts a new line, 54 pixels further down.
    if (x + imageWidth(glyph) * 3 > sheetWidth - 8) {
      x = 8;
      y += 16 * 3 + 6;
    }
    static const std::uint8_t inkPalette[768] = {0, 0, 0, 63, 63, 63};
    std::vector<std::uint8_t> ink(imagePixels(glyph),
                                  imagePixels(glyph) + imageWidth(glyph) * imageHeight(glyph));
    // Every nonzero index becomes 1, so the glyph shows in the white of inkPalette whatever
    // colours it holds; 63 is the brightest level of a 6-bit DAC.
    for (auto& p : ink) p = p ? 1 : 0;
    sheet.image(x, y, ink.data(), imageWidth(glyph), imageHeight(glyph), inkPalette, 3, true);
    x += (imageWidth(glyph) + 1) * 3;
  }
  return y + 16 * 3 + 12;
}

// A 16 by 16 grid of 7-pixel squares, 8 apart so that a line of background parts them. Index 37 is
// column 5, row 2, drawn from x + 40, y + 16.
int swatches(Sheet& sheet, int x, int y, const std::uint8_t* palette) {
  for (int i = 0; i < 256; ++i)
    for (int sy = 0; sy < 7; ++sy)
      for (int sx = 0; sx < 7; ++sx)
        sheet.put(x + (i % 16) * 8 + sx, y + (i / 16) * 8 + sy, palette, static_cast<std::uint8_t>(i));
  sheet.grow(y + 128);
  return x + 136;
}

// The run-length panel decoded, its skipped pixels left to the background.
void titlePanelImage(Sheet& sheet, int x, int y, int scale) {
  forEachRunLengthPixel(titlePanel, titlePanelSize, titlePanelWidth, titlePanelRows,
                        [&](int column, int row, std::uint8_t index) {
                          // Skipped pixels never get here, so an index of 0 is a real colour and
                          // is drawn.
                          sheet.image(x + column * scale, y + row * scale, &index, 1, 1, titlePalette, scale,
                                      false);
                        });
  sheet.grow(y + titlePanelRows * scale);
}

}  // namespace

// The steps of y are fixed numbers, not measured from the images, so a taller image needs a larger
// step or the next row overlaps it. The result and the error text come from writeRgbPng.
bool writeAssetSheet(const std::string& path, std::string& error) {
  Sheet sheet;
  int y = 8;
  y = smallFontSamples(sheet, y) + 8;
  y = largeFontSamples(sheet, y) + 8;

  const auto village = mapScreenPalette(0);
  for (int i = 0; i < 8; ++i) sheet.record(8 + i * 70, y, heroImages[i], village.data(), 4, true);
  y += 17 * 4 + 8;
  // All sixteen share one row in two groups of eight: image 7 is at 470 and image 8 at 552, a gap
  // 16 wider than the usual step of 66.
  for (int i = 0; i < 16; ++i)
    sheet.record(8 + (i % 8) * 66 + (i / 8) * 544, y, townspeopleImages[i], village.data(), 4, true);
  y += 17 * 4 + 8;
  for (int i = 0; i < 9; ++i) sheet.record(8 + i * 40, y, frameTiles[i], mapBasePalette, 8, false);
  sheet.record(400, y, cursorImage, mapBasePalette, 4, true);
  y += 13 * 4 + 12;

  sheet.record(8, y, teamLogoMask, firePalette, 2, true);
  sheet.record(400, y, creditsPicture, creditsPalette, 2, false);
  sheet.record(890, y, creditsTexture, creditsPalette, 2, false);
  sheet.record(890, y + 150, storyTexture, storyPalette, 2, false);
  y += 93 * 2 + 8;
  titlePanelImage(sheet, 8, y, 2);
  y += titlePanelRows * 2 + 12;

  int x = 8;
  for (const std::uint8_t* palette : {startupPalette, mapBasePalette, mapPalettes[0], mapPalettes[1],
                                      mapPalettes[2], firePalette, titlePalette, creditsPalette})
    x = swatches(sheet, x, y, palette);
  y += 136;
  // The ninth palette takes a new row: x is now 1096, past the sheet's width, where put would drop
  // every pixel.
  swatches(sheet, 8, y, storyPalette);
  // Leaves 8 rows of background below the last squares.
  sheet.grow(y + 136);
  return writeRgbPng(path, sheet.rgb.data(), sheetWidth, sheet.height, error);
}

}  // namespace velmora
