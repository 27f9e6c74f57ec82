// The map compiler on small Tiled sources: the map file it writes, byte for
// byte, and the one-line refusals of sources the game could not play.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "map_file.h"
#include "map_fixture.h"

namespace velmora::mapc::testing {
namespace {

// Offsets as the game reads them: the layout the game's loader uses, not the
// compiler's own encoding.
namespace b = mapBlock;
namespace f = townspersonField;
// Builds small map and tileset sources in a fresh folder, compiles them, and compares the
// resulting bytes or the single error line with what is expected. The first tests read the encoded
// file through the block offsets below, where the start of one block also serves as the end of the
// block before it. The refusal tables each change a village that compiles and name the exact
// message that must follow. The last tests run the built tool through the shell to check its exit
// status, its output file and its error text.
constexpr std::size_t groundAt = b::groundLayer, upperAt = b::upperLayer, itemsAt = b::itemLayer,
                      peopleAt = b::townspeopleLayer, exitsAt = b::exitLayer, namesAt = b::exitMapNames,
                      destXAt = b::exitDestX, destYAt = b::exitDestY, attributesAt = b::tileAttributes,
                      paletteAt = b::paletteSelector;

// Reads an unsigned 16-bit value with the low byte first. The shift binds tighter than the bitwise
// or, so bytes 2 and 1 give 2 + 256 = 258.
int word(const std::vector<std::uint8_t>& file, std::size_t at) { return file[at] | file[at + 1] << 8; }

// The pointer goes into the vector's own storage, so it is valid only while file lives and is not
// resized. Townspeople are numbered from 1; record 0 belongs to no one.
const std::uint8_t* recordIn(const std::vector<std::uint8_t>& file, int number) {
  return &file[b::townspeopleBlock + static_cast<std::size_t>(number) * townspersonBytes];
}
// Reads the field through readInt16, since these fields take two bytes, while walking, facing and
// the like take one and are read directly.
int field16(const std::uint8_t* record, std::size_t field) { return readInt16(record + field); }

std::vector<std::uint8_t> compiledFile(const SourceFolder& folder, const std::string& tmx) {
  MapBuild build;
  std::string error;
  EXPECT_TRUE(folder.compile(tmx, build, error)) << error;
  // A refused map gives an empty vector after the failed EXPECT, so a caller that indexes the
  // result must check its size first.
  return build.map ? encodeMapFile(*build.map) : std::vector<std::uint8_t>{};
}

TEST(MapCompiler, WritesEveryBlockWhereTheGameReadsIt) {
  SourceFolder folder;
  folder.write(TilesetFixture{});
  folder.write(villageMap());
  const std::vector<std::uint8_t> file = compiledFile(folder, "village.tmx");
  // Fatal on purpose: the indexing below is unchecked and would read past the end of a short file.
  ASSERT_EQ(file.size(), mapFileBytes);

  // The tiles open the file, 256 bytes each, with their pixels row by row. Pixel (3, 1) of tile 2
  // is byte 2 * 256 + 1 * 16 + 3 = 531.
  for (int tile = 0; tile < 256; ++tile)
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        ASSERT_EQ(file[static_cast<std::size_t>(tile * 256 + y * 16 + x)], patternPixel(tile, x, y))
            << "tile " << tile << " pixel " << x << "," << y;

  // Column-major: the neighbour to the right is 200 bytes further on.
  EXPECT_EQ(file[groundAt + cellIndex(23, 15)], floorTile);
  EXPECT_EQ(file[groundAt + cellIndex(19, 15)], wallTile);
  EXPECT_EQ(file[groundAt + cellIndex(21, 17)], 180);
  EXPECT_EQ(file[groundAt + cellIndex(29, 19)], wallTile);
  EXPECT_EQ(file[groundAt + cellIndex(30, 5)], 0) << "cells outside the source take fillTile";
  // The source has 30 x 20 cells, so row 20 is the first below it, just as column 30 above is the
  // first to its right.
  EXPECT_EQ(file[groundAt + cellIndex(5, 20)], 0);
  EXPECT_EQ(file[upperAt + cellIndex(21, 13)], 5);
  // The same two numbers swapped: a layer written row by row instead of column by column would put
  // the tile in the wrong place.
  EXPECT_EQ(file[upperAt + cellIndex(13, 21)], 0);
  // The grid has 240 * 200 = 48,000 cells and one upper tile is set, so every other byte of the
  // layer is 0.
  EXPECT_EQ(std::count(file.begin() + upperAt, file.begin() + itemsAt, 0), 47999);

  // The item layer holds two bytes a cell, hence the doubled index.
  EXPECT_EQ(word(file, itemsAt + 2 * cellIndex(21, 17)), 1) << "the chest holds the herb, found by name";
  EXPECT_EQ(word(file, itemsAt + 2 * cellIndex(24, 11)), 100) << "the sign, by number";
  // 48,000 cells of two bytes make 96,000. Items 1 and 100 both fit in the low byte, so only two
  // bytes differ from 0.
  EXPECT_EQ(std::count(file.begin() + itemsAt, file.begin() + peopleAt, 0), 96000 - 2);

  // The townspeople layer lies between the item and the exit layers.
  EXPECT_EQ(file[peopleAt + cellIndex(24, 14)], 1);
  EXPECT_EQ(file[peopleAt + cellIndex(22, 16)], 2);
  EXPECT_EQ(std::count(file.begin() + peopleAt, file.begin() + exitsAt, 0), 48000 - 2);

  // Exits with one destination share a number; a rectangle covers every cell.
  EXPECT_EQ(file[exitsAt + cellIndex(26, 17)], 1);
  EXPECT_EQ(file[exitsAt + cellIndex(27, 17)], 1);
  EXPECT_EQ(file[exitsAt + cellIndex(20, 18)], 1);
  EXPECT_EQ(file[exitsAt + cellIndex(27, 12)], 2);
  // Four exit cells in all: two from the rectangle, one more to the same destination, and one to
  // the second destination.
  EXPECT_EQ(std::count(file.begin() + exitsAt, file.begin() + namesAt, 0), 48000 - 4);
  // Each name takes 20 bytes. Slot 0 stays empty, because 0 in the exit layer means no exit.
  EXPECT_TRUE(std::all_of(file.begin() + namesAt, file.begin() + namesAt + 20,
                          [](std::uint8_t b) { return b == 0; }));
  // All 20 bytes are compared, so the 12 after the name must be zero and not left over from
  // something else.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[namesAt + 20]), 20),
            std::string("maps.002") + std::string(12, '\0'));
  // Both exits lead to maps.002 but to different cells, so the second gets a number and a name
  // slot of its own.
  EXPECT_STREQ(reinterpret_cast<const char*>(&file[namesAt + 40]), "maps.002");
  // Destination columns come before the rows.
  EXPECT_EQ(word(file, destXAt + 2), 12);
  // Two bytes for each exit number, so exit 2 is at offset 4. Exit 1 leads to (12, 10) and exit 2
  // to (15, 9).
  EXPECT_EQ(word(file, destXAt + 4), 15);
  EXPECT_EQ(word(file, destYAt + 2), 10);
  EXPECT_EQ(word(file, destYAt + 4), 9);
  // Exit 3 does not exist, and its slot stays 0.
  EXPECT_EQ(word(file, destXAt + 6), 0);

  // The comparison is with a bool, so a blocking tile must hold exactly 1 and not merely something
  // other than 0.
  for (int tile = 0; tile < 256; ++tile)
    EXPECT_EQ(file[attributesAt + static_cast<std::size_t>(tile)],
              tile == wallTile || tile == 180 || tile == 181)
        << "tile " << tile;

  const std::uint8_t* baker = recordIn(file, 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(baker + f::message)), "Fresh bread!`Two a penny.");
  // The message is 25 bytes long, so its closing zero is at offset 25 and the check starts right
  // after it. The offset 26 relies on the message standing at the start of the record.
  EXPECT_TRUE(std::all_of(baker + 26, baker + f::messageBytes, [](std::uint8_t b) { return b == 0; }));
  // Gathering the fields into one vector shows all of them at once when one is wrong.
  const std::vector<int> bakerFields = {field16(baker, f::offsetX),
                                        field16(baker, f::offsetY),
                                        field16(baker, f::column),
                                        field16(baker, f::row),
                                        baker[f::walking],
                                        baker[f::stationary],
                                        baker[f::frame],
                                        baker[f::facing],
                                        baker[f::stepCounter],
                                        baker[f::appearance]};
  // offsetX, offsetY, column, row, walking, stationary, frame, facing (left), stepCounter, appearance
  EXPECT_EQ(bakerFields, (std::vector<int>{0, 0, 24, 14, 0, 1, 0, 2, 0, 2}));
  const std::uint8_t* child = recordIn(file, 2);
  // No message in the source gives an empty string, so its first byte is 0.
  EXPECT_EQ(child[f::message], 0);
  const std::vector<int> childFields = {field16(child, f::column), field16(child, f::row),
                                        child[f::stationary], child[f::facing], child[f::appearance]};
  EXPECT_EQ(childFields, (std::vector<int>{22, 16, 0, 4, 1}))
      << "defaults: wandering, facing down, first look";
  EXPECT_TRUE(
      std::all_of(baker + f::reserved, baker + townspersonBytes, [](std::uint8_t b) { return b == 0; }));

  // Unused records stand still on a blocking cell that nobody and nothing uses.
  for (int number : {0, 3, 29}) {
    const std::uint8_t* record = recordIn(file, number);
    const int column = field16(record, f::column), row = field16(record, f::row);
    EXPECT_EQ(record[f::stationary], 1) << "record " << number;
    EXPECT_EQ(record[f::appearance], 1) << "record " << number;
    // Two lookups: the ground layer gives the tile number at the record's cell, and the attribute
    // table tells whether that tile blocks.
    EXPECT_NE(file[attributesAt + file[groundAt + cellIndex(column, row)]], 0) << "record " << number;
    // The record has a position, but the townspeople layer must not point to it.
    EXPECT_EQ(file[peopleAt + cellIndex(column, row)], 0) << "record " << number;
  }
  EXPECT_EQ(file[paletteAt], 2);
}

TEST(MapCompiler, EveryLayerEncodingGivesTheSameMap) {
  SourceFolder folder;
  folder.write(TilesetFixture{});
  MapFixture plain = villageMap();
  folder.write(plain);
  // The plain village, whose layers are written as CSV, is the yardstick for the encodings below.
  const std::vector<std::uint8_t> expected = compiledFile(folder, "village.tmx");
  for (const char* encoding : {"xml", "base64", "base64-zlib", "base64-gzip"}) {
    MapFixture map = villageMap();
    map.encoding = encoding;
    // Tiled keeps its flip flags in the top bits of a gid: 0x80000000 is a horizontal flip. The
    // compiler must strip them, or the gid would seem to lie far beyond the tileset.
    map.ground[0] |= 0x80000000u;  // flipped: the game has no flips
    // The two other flip flags, vertical and diagonal, on the one upper tile. The source layers go
    // row by row, so cell (21, 13) is entry 13 * 30 + 21 = 411, unlike its place in the map file.
    map.upper[static_cast<std::size_t>(13 * map.width + 21)] |= 0x60000000u;
    // Written under the same name, so the compile below reads this version and not the plain one.
    folder.write(map);
    EXPECT_EQ(compiledFile(folder, "village.tmx"), expected) << encoding;
  }
}

TEST(MapCompiler, AcceptsEveryLimit) {
  struct Case {
    const char* what;
    std::function<void(MapFixture&)> change;
  };
  // Values that must still pass; many have a partner among the refusals that goes one step
  // further, such as 30 townspeople or a message of 2,004 bytes.
  const Case cases[] = {
      {"29 townspeople",
       [](MapFixture& map) {
         map.objects.clear();
         // Eight to a row from cell (20, 12), so no two share a cell: the last, i = 28, stands at
         // (24, 15).
         for (int i = 0; i < 29; ++i)
           map.objects += pointObject(i + 1, "", "townsperson", 20 + i % 8, 12 + i / 8, "");
       }},
      {"9 distinct exits",
       [](MapFixture& map) {
         map.objects.clear();
         // The destinations differ only in x, which is enough to make them distinct.
         for (int i = 0; i < 9; ++i)
           map.objects +=
               rectangleObject(i + 1, "", "exit", 20 + i % 8, 12 + i / 8, 1, 1,
                               stringProperty("map", "maps.002") + intProperty("x", i) + intProperty("y", 1));
       }},
      {"a message of 2,003 bytes",
       [](MapFixture& map) {
         map.objects =
             pointObject(1, "", "townsperson", 22, 13, stringProperty("message", std::string(2003, 'a')));
       }},
      {"item 255 by name",
       [](MapFixture& map) {
         map.objects = pointObject(1, "", "item", 22, 13, stringProperty("item", "Last Lamp"));
       }},
      {"palette 3 and fillTile 255",
       [](MapFixture& map) {
         // fillTile 255 is the highest tile number and 3 the highest palette. The output name
         // mixes letters, digits and the three signs that a map file name may hold.
         map.properties = stringProperty("output", "a-b_c.123456789012") + intProperty("palette", 3) +
                          intProperty("fillTile", 255);
       }},
      {"a 240 x 200 map",
       [](MapFixture& map) {
         // The source now covers the whole grid of the game.
         MapFixture big("maps.001", 20, 12, 27, 18);
         big.width = 240;
         big.height = 200;
         // A gid is one more than the tile it stands for, since 0 means an empty cell; wallTile +
         // 1 therefore fills the map with walls.
         big.ground.assign(240 * 200, wallTile + 1);
         big.upper.assign(240 * 200, 0);
         // The loop writes and compiles by map.file, so the replaced map keeps the village's file
         // name.
         big.file = map.file;
         map = big;
       }},
  };
  for (const Case& c : cases) {
    // A new folder for each case, so that no source of an earlier case can be picked up.
    SourceFolder folder;
    folder.write(TilesetFixture{});
    MapFixture map = villageMap();
    c.change(map);
    folder.write(map);
    MapBuild build;
    std::string error;
    EXPECT_TRUE(folder.compile(map.file, build, error)) << c.what << ": " << error;
  }
}

// One way to spoil the village and the error that must follow.
struct Refusal {
  const char* what;
  // Receives both fixtures before they are written. An entry leaves unnamed the one it does not
  // touch.
  std::function<void(TilesetFixture&, MapFixture&)> change;
  // The complete message without the newline, which only the tool adds when it prints.
  std::string line;
};

// The name baker and the id appear in the messages, and the cell (22, 13) is a free one inside the
// map. The properties are ready-made XML and may be empty.
std::string townsperson(int id, const std::string& properties) {
  return pointObject(id, "baker", "townsperson", 22, 13, properties);
}

// Each entry starts from a village that compiles, so the fault it adds decides the message.
// Entries that replace the objects or the map properties as a whole must give again whatever is
// still needed, such as the output name, or a different fault would be reported.
const Refusal refusals[] = {
    {"a missing tileset", [](TilesetFixture&, MapFixture& map) { map.tileset = "gone.tsx"; },
     "village.tmx: tileset 'gone.tsx' cannot be opened"},
    {"a missing image",
     [](TilesetFixture& tiles, MapFixture&) { tiles.sheet = TilesetFixture::Sheet::missing; },
     "tiles.tsx: image 'tiles.png' cannot be opened"},
    {"a gid beyond 256 tiles", [](TilesetFixture&, MapFixture& map) { map.ground[3 * map.width + 2] = 257; },
     "village.tmx: layer 'ground', cell (2, 3): gid 257 is beyond the tileset's 256 tiles"},
    {"a gid beyond a smaller tileset",
     [](TilesetFixture& tiles, MapFixture& map) {
       // Twelve rows of 16 tiles make 192, numbered 0 to 191.
       tiles.rows = 12;
       // With the list emptied, no tile entry can refer to a tile that the smaller sheet lacks.
       tiles.tiles.clear();
       // Gids count from 1, so 192 is the last tile and 193 the first one beyond it.
       map.upper[0] = 193;
     },
     "village.tmx: layer 'upper', cell (0, 0): gid 193 is beyond the tileset's 192 tiles"},
    {"a palette given as text",
     [](TilesetFixture&, MapFixture& map) {
       map.properties = stringProperty("output", "maps.001") + stringProperty("palette", "2");
     },
     "village.tmx: map property 'palette' is a string; it must be an int"},
    {"a flag given as a number",
     [](TilesetFixture&, MapFixture& map) { map.objects = townsperson(1, intProperty("stationary", 1)); },
     "village.tmx: object 'baker' (id 1): property 'stationary' is an int; it must be a bool"},
    {"a blocking tile given as text",
     [](TilesetFixture& tiles, MapFixture&) {
       // Tiled leaves out the type for a string property, so a property without one is read as
       // text, whatever its value looks like.
       tiles.tiles =
           " <tile id=\"9\"><properties><property name=\"blocking\" value=\"yes\"/></properties></tile>\n";
     },
     "tiles.tsx: tile 9: property 'blocking' is a string; it must be a bool"},
    {"30 townspeople",
     [](TilesetFixture&, MapFixture& map) {
       map.objects.clear();
       // The thirtieth, i = 29, is named t30, and the message must name it and not the whole
       // layer.
       for (int i = 0; i < 30; ++i)
         map.objects += pointObject(i + 1, std::string("t").append(std::to_string(i + 1)), "townsperson",
                                    20 + i % 8, 12 + i / 8, "");
     },
     "village.tmx: object 't30' (id 30): is townsperson 30; a map has at most 29"},
    {"10 distinct exits",
     [](TilesetFixture&, MapFixture& map) {
       map.objects.clear();
       // Here the destinations differ only in y, the counterpart of the accepted case, where they
       // differ in x.
       for (int i = 0; i < 10; ++i)
         map.objects +=
             rectangleObject(i + 1, "", "exit", 20 + i, 12, 1, 1,
                             stringProperty("map", "maps.002") + intProperty("x", 12) + intProperty("y", i));
     },
     "village.tmx: object (id 10): is a 10th distinct exit; a map has at most 9 (exits to the same map, x "
     "and y count once)"},
    {"a message of 2,004 bytes",
     [](TilesetFixture&, MapFixture& map) {
       // One byte more than the longest message accepted above.
       map.objects = townsperson(12, stringProperty("message", std::string(2004, 'a')));
     },
     "village.tmx: object 'baker' (id 12): message is 2,004 bytes; the most is 2,003"},
    {"a message the font cannot show",
     [](TilesetFixture&, MapFixture& map) {
       // Bytes are counted from 1, so after the three letters the fault is at byte 4. The two
       // bytes of the sign are reported together as one character.
       map.objects = townsperson(2, stringProperty("message", "Caf\xC3\xA9"));
     },
     "village.tmx: object 'baker' (id 2): message byte 4 is \xC3\xA9 (U+00E9), which the game cannot show; "
     "use "
     "plain ASCII letters, digits and signs"},
    {"a word processor's apostrophe",
     [](TilesetFixture&, MapFixture& map) {
       // The escape ends at the t, which is no hexadecimal digit. A letter from a to f in its
       // place would be read as part of the byte, which matters when these texts are edited.
       map.objects = townsperson(2, stringProperty("message", "Don\xE2\x80\x99t tell Mother"));
     },
     "village.tmx: object 'baker' (id 2): message byte 4 is \xE2\x80\x99 (U+2019), which the game cannot "
     "show; "
     "type ' instead"},
    {"a word processor's quotation mark",
     [](TilesetFixture&, MapFixture& map) {
       map.objects = townsperson(2, stringProperty("message", "He said \xE2\x80\x9CHalt"));
     },
     "village.tmx: object 'baker' (id 2): message byte 9 is \xE2\x80\x9C (U+201C), which the game cannot "
     "show; "
     "type \" instead"},
    {"an ellipsis",
     [](TilesetFixture&, MapFixture& map) {
       // The suggested replacement may be longer than one character: three full stops here.
       map.objects = townsperson(2, stringProperty("message", "Well\xE2\x80\xA6"));
     },
     "village.tmx: object 'baker' (id 2): message byte 5 is \xE2\x80\xA6 (U+2026), which the game cannot "
     "show; "
     "type ... instead"},
    {"a dash",
     [](TilesetFixture&, MapFixture& map) {
       map.objects = townsperson(2, stringProperty("message", "Go \xE2\x80\x94 now"));
     },
     "village.tmx: object 'baker' (id 2): message byte 4 is \xE2\x80\x94 (U+2014), which the game cannot "
     "show; "
     "type - instead"},
    {"a byte that is no UTF-8",
     [](TilesetFixture&, MapFixture& map) {
       // 0xE9 would begin a sequence of three bytes, but an exclamation mark cannot continue one,
       // so the byte is reported alone and without a U+ number.
       map.objects = townsperson(2, stringProperty("message", "Caf\xE9!"));
     },
     "village.tmx: object 'baker' (id 2): message byte 4 is 0xE9, which the game cannot show; use plain "
     "ASCII "
     "letters, digits and signs"},
    {"a tab",
     [](TilesetFixture&, MapFixture& map) {
       // Written by hand as element text, because an XML parser turns a plain tab inside an
       // attribute value into a space and the fault would disappear.
       map.objects = townsperson(2, "    <property name=\"message\">a\tb</property>\n");
     },
     "village.tmx: object 'baker' (id 2): message byte 2 is 0x09, which the game cannot show; use plain "
     "ASCII "
     "letters, digits and signs"},
    {"an unknown item name",
     [](TilesetFixture&, MapFixture& map) {
       map.objects = pointObject(4, "", "item", 22, 13, stringProperty("item", "Golden Apple"));
     },
     "village.tmx: object (id 4): item 'Golden Apple' is not a name in items.csv"},
    {"an item number above 255",
     [](TilesetFixture&, MapFixture& map) {
       // Text made of digits is taken as an item number and not looked up as a name.
       map.objects = pointObject(4, "", "item", 22, 13, stringProperty("item", "256"));
     },
     "village.tmx: object (id 4): item number 256 is outside 1..255, the items a map can hold"},
    {"a name of an item above 255",
     [](TilesetFixture&, MapFixture& map) {
       // The name exists, so the lookup succeeds; it is the number behind it, 300, that a map
       // cannot hold.
       map.objects = pointObject(4, "", "item", 22, 13, stringProperty("item", "Far Lantern"));
     },
     "village.tmx: object (id 4): item 'Far Lantern' is item 300; a map holds only items 1..255"},
    {"a name two items share",
     [](TilesetFixture&, MapFixture& map) {
       // Two items share this name, and neither is picked silently. The village places its own
       // sign by the number 100 for that reason.
       map.objects = pointObject(4, "", "item", 22, 13, stringProperty("item", "Signpost"));
     },
     "village.tmx: object (id 4): item 'Signpost' names items 100 and 101 of items.csv; give the number "
     "instead"},
    {"an empty item record",
     [](TilesetFixture&, MapFixture& map) {
       map.objects = pointObject(4, "", "item", 22, 13, stringProperty("item", "7"));
     },
     "village.tmx: object (id 4): item 7 is an empty record of items.csv"},
    {"palette 4",
     [](TilesetFixture&, MapFixture& map) {
       map.properties = stringProperty("output", "maps.001") + intProperty("palette", 4);
     },
     "village.tmx: map property 'palette' is 4; it must be 1..3"},
    {"palette 0",
     [](TilesetFixture&, MapFixture& map) {
       map.properties = stringProperty("output", "maps.001") + intProperty("palette", 0);
     },
     "village.tmx: map property 'palette' is 0; it must be 1..3"},
    {"a tile pixel of colour 120",
     [](TilesetFixture& tiles, MapFixture&) {
       // Puts a single wrong pixel into tile 7 and leaves the usual pattern everywhere else, so
       // the message has to find exactly that one. 120 is the first colour past the allowed range.
       tiles.pixel = [](int tile, int x, int y) {
         return tile == 7 && x == 3 && y == 5 ? std::uint8_t{120} : patternPixel(tile, x, y);
       };
     },
     "tiles.tsx: image 'tiles.png': tile 7, pixel (3, 5) is colour 120; map tiles use colours 0..119"},
    {"tile 0 on the upper layer", [](TilesetFixture&, MapFixture& map) { map.upper[3 * map.width + 2] = 1; },
     "village.tmx: layer 'upper', cell (2, 3): tile 0 cannot be drawn on the upper layer; leave the cell "
     "empty instead"},
    {"an animation of three frames",
     [](TilesetFixture& tiles, MapFixture&) {
       // The sequence is set by the tile it starts from, so tile 200 must list 200 to 203, and
       // three frames are too few.
       tiles.tiles =
           " <tile id=\"200\"><animation><frame tileid=\"200\" duration=\"114\"/><frame tileid=\"201\" "
           "duration=\"114\"/><frame tileid=\"202\" duration=\"114\"/></animation></tile>\n";
     },
     "tiles.tsx: tile 200: animation shows tiles 200, 201, 202; the game shows tiles 200, 201, 202, 203 in "
     "turn"},
    {"an animation that does not wrap at 256",
     [](TilesetFixture& tiles, MapFixture&) {
       // Tile numbers wrap at 256: after 254 and 255 the game goes on with 0 and 1, not with 256
       // and 257.
       tiles.tiles =
           " <tile id=\"254\"><animation><frame tileid=\"254\" duration=\"114\"/><frame tileid=\"255\" "
           "duration=\"114\"/><frame tileid=\"256\" duration=\"114\"/><frame tileid=\"257\" "
           "duration=\"114\"/></animation></tile>\n";
     },
     "tiles.tsx: tile 254: animation shows tiles 254, 255, 256, 257; the game shows tiles 254, 255, 0, 1 in "
     "turn"},
    {"an animation at the wrong pace",
     [](TilesetFixture& tiles, MapFixture&) {
       // The tiles are in the right order and only the second duration is off. Frames are counted
       // from 1 in the message.
       tiles.tiles =
           " <tile id=\"188\"><animation><frame tileid=\"188\" duration=\"114\"/><frame tileid=\"189\" "
           "duration=\"100\"/><frame tileid=\"190\" duration=\"114\"/><frame tileid=\"191\" "
           "duration=\"114\"/></animation></tile>\n";
     },
     "tiles.tsx: tile 188: animation frame 2 lasts 100 ms; the game shows each for 114 ms"},
    {"an animation below tile 188",
     [](TilesetFixture& tiles, MapFixture&) {
       // Tile 20 has a single frame as well, but the tile's number is what the message reports.
       tiles.tiles =
           " <tile id=\"20\"><animation><frame tileid=\"20\" duration=\"114\"/></animation></tile>\n";
     },
     "tiles.tsx: tile 20 is animated, but the game animates only tiles 188..255"},
    {"an RGB sheet", [](TilesetFixture& tiles, MapFixture&) { tiles.sheet = TilesetFixture::Sheet::rgb; },
     "tiles.tsx: image 'tiles.png' is not an indexed-colour PNG (it is RGB)"},
    {"an output with a path",
     [](TilesetFixture&, MapFixture& map) {
       // The slashes would lead the output out of its folder; a plain name is required.
       map.properties = stringProperty("output", "../maps.001") + intProperty("palette", 1);
     },
     "village.tmx: map property 'output' is '../maps.001'; a map file name is 1..19 letters, digits, '.', "
     "'_' or '-'"},
    {"no output", [](TilesetFixture&, MapFixture& map) { map.properties = intProperty("palette", 1); },
     "village.tmx: map property 'output' is missing"},
    {"a misspelt property",
     [](TilesetFixture&, MapFixture& map) {
       // A near miss gets a suggestion, while a word far from every known property gets the list
       // of those allowed, as with colour below.
       map.objects = townsperson(1, stringProperty("mesage", "Hello"));
     },
     "village.tmx: object 'baker' (id 1): unknown property 'mesage'; did you mean 'message'?"},
    {"a property spelt as another word",
     [](TilesetFixture&, MapFixture& map) { map.objects = townsperson(1, boolProperty("stationery", true)); },
     "village.tmx: object 'baker' (id 1): unknown property 'stationery'; did you mean 'stationary'?"},
    {"a property no townsperson has",
     [](TilesetFixture&, MapFixture& map) { map.objects = townsperson(1, stringProperty("colour", "red")); },
     "village.tmx: object 'baker' (id 1): unknown property 'colour'; the properties here are message, "
     "appearance, facing and stationary"},
    {"a misspelt map property",
     [](TilesetFixture&, MapFixture& map) { map.properties += intProperty("pallete", 2); },
     "village.tmx: unknown map property 'pallete'; did you mean 'palette'?"},
    {"a property on a start",
     [](TilesetFixture&, MapFixture& map) {
       // A start takes no properties at all, so there is nothing to suggest or list.
       map.objects = pointObject(9, "here", "start", 22, 13, intProperty("x", 3));
     },
     "village.tmx: object 'here' (id 9): unknown property 'x'; it takes no properties"},
    {"a tile property far from the one there is",
     [](TilesetFixture& tiles, MapFixture&) {
       tiles.tiles =
           " <tile id=\"9\"><properties><property name=\"solid\" type=\"bool\" "
           "value=\"true\"/></properties></tile>\n";
     },
     "tiles.tsx: tile 9: unknown property 'solid'; the one property here is blocking"},
    {"a facing that is no direction",
     [](TilesetFixture&, MapFixture& map) {
       // The facing is one of four words relative to the screen, not a compass direction.
       map.objects = townsperson(1, stringProperty("facing", "north"));
     },
     "village.tmx: object 'baker' (id 1): property 'facing' is 'north'; it must be right, left, down or up"},
    {"appearance 3",
     [](TilesetFixture&, MapFixture& map) { map.objects = townsperson(1, intProperty("appearance", 3)); },
     "village.tmx: object 'baker' (id 1): property 'appearance' is 3; it must be 1..2"},
    {"a townsperson drawn as a rectangle",
     [](TilesetFixture&, MapFixture& map) {
       map.objects = rectangleObject(1, "", "townsperson", 22, 13, 1, 1, "");
     },
     "village.tmx: object (id 1): a townsperson must be a point object"},
    {"an exit off the cell grid",
     [](TilesetFixture&, MapFixture& map) {
       // Cells are 16 pixels wide, so x = 24 lies in the middle of column 1. The object also lacks
       // its destination, but the shape is the fault reported.
       map.objects = "  <object id=\"1\" type=\"exit\" x=\"24\" y=\"32\" width=\"16\" height=\"16\"/>\n";
     },
     "village.tmx: object (id 1): an exit must be a rectangle covering whole cells (it is at 24, 32, 16 x 16 "
     "pixels)"},
    {"an exit without a destination row",
     [](TilesetFixture&, MapFixture& map) {
       map.objects = rectangleObject(1, "", "exit", 22, 13, 1, 1,
                                     stringProperty("map", "maps.002") + intProperty("x", 3));
     },
     "village.tmx: object (id 1): property 'y' is missing"},
    {"an exit beyond the grid",
     [](TilesetFixture&, MapFixture& map) {
       // The limit is the game's full grid of 240 columns and not the width of this source, so 239
       // would be the last column allowed.
       map.objects =
           rectangleObject(1, "", "exit", 22, 13, 1, 1,
                           stringProperty("map", "maps.002") + intProperty("x", 240) + intProperty("y", 3));
     },
     "village.tmx: object (id 1): property 'x' is 240; it must be 0..239"},
    {"exits to two places on one cell",
     [](TilesetFixture&, MapFixture& map) {
       // Object a covers (22, 13) and (23, 13), and b covers the second of these. Only the map
       // name differs, which is enough to make a second destination.
       map.objects =
           rectangleObject(1, "a", "exit", 22, 13, 2, 1,
                           stringProperty("map", "maps.002") + intProperty("x", 3) + intProperty("y", 4)) +
           rectangleObject(2, "b", "exit", 23, 13, 1, 1,
                           stringProperty("map", "maps.003") + intProperty("x", 3) + intProperty("y", 4));
     },
     "village.tmx: object 'b' (id 2): covers cell (23, 13), already the exit to 'maps.002' (3, 4) of object "
     "'a' (id 1)"},
    {"two items on one cell",
     [](TilesetFixture&, MapFixture& map) {
       // The second object is the one refused, and the message tells which item came first.
       map.objects = pointObject(1, "", "item", 22, 13, stringProperty("item", "1")) +
                     pointObject(2, "", "item", 22, 13, stringProperty("item", "100"));
     },
     "village.tmx: object (id 2): lies on cell (22, 13), which already holds item 1"},
    {"an object outside the map",
     [](TilesetFixture&, MapFixture& map) { map.objects = pointObject(1, "", "townsperson", 30, 3, ""); },
     "village.tmx: object (id 1): lies at cell (30, 3), outside the map"},
    {"an object of no type",
     [](TilesetFixture&, MapFixture& map) { map.objects = pointObject(6, "lamp", "", 22, 13, ""); },
     "village.tmx: object 'lamp' (id 6): has no type; it must be townsperson, exit, item or start"},
    {"a map too wide",
     [](TilesetFixture&, MapFixture& map) {
       map.width = 241;
       // Both layers grow with the width, so their cell counts are right and only the size of the
       // map is at fault.
       map.ground.assign(241 * 20, 2);
       map.upper.assign(241 * 20, 0);
     },
     "village.tmx: is 241 x 20 cells; a map is at most 240 x 200"},
    {"zstd compression", [](TilesetFixture&, MapFixture& map) { map.encoding = "base64-zstd"; },
     "village.tmx: layer 'ground': compression 'zstd' is not read; use zlib, gzip or none"},
    {"a layer of the wrong length", [](TilesetFixture&, MapFixture& map) { map.ground.pop_back(); },
     "village.tmx: layer 'ground': row 19 holds 29 cells; the map is 30 cells wide"},
    {"a row cut short inside the map",
     [](TilesetFixture&, MapFixture& map) {
       // edits replace text in the finished file, which allows faults that the fixture would not
       // write by itself. Taking one value out of row 12 leaves the map 599 values, but the
       // message names the row and not just the total.
       map.edits = {{",3,3,", ",3,"}};
     },
     "village.tmx: layer 'ground': row 12 holds 29 cells; the map is 30 cells wide"},
    {"a row stretched inside the map",
     [](TilesetFixture&, MapFixture& map) {
       // Two values become three, so the row is one cell too long.
       map.edits = {{",3,3,", ",3,3,3,"}};
     },
     "village.tmx: layer 'ground': row 12 holds 31 cells; the map is 30 cells wide"},
    {"a base64 layer a cell short",
     [](TilesetFixture&, MapFixture& map) {
       // Base64 data has no line breaks to show where a row ends, so only the total can be
       // checked: 599 of 30 * 20 = 600 cells.
       map.encoding = "base64";
       map.ground.pop_back();
     },
     "village.tmx: layer 'ground' holds 599 cells; the map has 600: the data ends 1 cell short of the end of "
     "row 19"},
    {"a base64 layer a row and more short",
     [](TilesetFixture&, MapFixture& map) {
       map.encoding = "base64-zlib";
       // 568 cells fill rows 0 to 17, which take 540, and 28 cells of row 18, so the data ends 2
       // cells short of the end of that row.
       map.ground.resize(600 - 32);
     },
     "village.tmx: layer 'ground' holds 568 cells; the map has 600: the data ends 2 cells short of the end "
     "of "
     "row 18"},
    {"a base64 layer a cell long",
     [](TilesetFixture&, MapFixture& map) {
       map.encoding = "base64-gzip";
       // An extra cell must be refused too and not quietly dropped.
       map.ground.push_back(2);
     },
     "village.tmx: layer 'ground' holds 601 cells; the map has 600, 1 cell past the last row"},
    {"an appearance that is no look",
     [](TilesetFixture&, MapFixture& map) {
       // The arguments are the property's name, the type it is stored as, the enum it belongs to
       // and its value.
       map.objects = townsperson(1, enumProperty("appearance", "string", "Appearance", "girl"));
     },
     "village.tmx: object 'baker' (id 1): property 'appearance' is 'girl'; it must be woman or oldMan"},
    {"an appearance of another enum",
     [](TilesetFixture&, MapFixture& map) {
       // woman would be a valid value, but the enum's own name is checked too.
       map.objects = townsperson(1, enumProperty("appearance", "string", "Mood", "woman"));
     },
     "village.tmx: object 'baker' (id 1): property 'appearance' is of the type 'Mood'; it must be "
     "'Appearance'"},
    {"an appearance enum stored as an int",
     [](TilesetFixture&, MapFixture& map) {
       // Stored as an int, the value is a position in the enum. It is refused outright, so that it
       // cannot be mistaken for the appearance numbers 1 and 2.
       map.objects = townsperson(1, enumProperty("appearance", "int", "Appearance", "0"));
     },
     "village.tmx: object 'baker' (id 1): property 'appearance' is the enum 'Appearance' stored as an int; "
     "store it as a string (woman or oldMan)"},
    {"an appearance given as a flag",
     [](TilesetFixture&, MapFixture& map) { map.objects = townsperson(1, boolProperty("appearance", true)); },
     "village.tmx: object 'baker' (id 1): property 'appearance' is a bool; it must be woman or oldMan (or 1 "
     "or 2)"},
};

// Numbers out of range and bytes an editor does not show: each refused by
// name, never read as 0, wrapped, or taken for a shorter layer.
const Refusal hiddenFaults[] = {
    {"a position of nan",
     [](TilesetFixture&, MapFixture& map) {
       // Written by hand, because pointObject takes whole cells and could not express this. The
       // usual C number parsers accept nan, so it needs a check of its own.
       map.objects =
           "  <object id=\"1\" name=\"p\" type=\"townsperson\" x=\"nan\" y=\"40\"><point/></object>\n";
     },
     "village.tmx: object 'p' (id 1): x is nan, not a finite number of pixels"},
    {"a position of inf",
     [](TilesetFixture&, MapFixture& map) {
       map.objects =
           "  <object id=\"1\" name=\"p\" type=\"townsperson\" x=\"360\" y=\"inf\"><point/></object>\n";
     },
     "village.tmx: object 'p' (id 1): y is inf, not a finite number of pixels"},
    {"a position of 1e300",
     [](TilesetFixture&, MapFixture& map) {
       // A finite number, but far beyond what an int can hold, so it has to be refused before it
       // is turned into a cell.
       map.objects = "  <object id=\"1\" type=\"item\" x=\"1e300\" y=\"40\"><point/></object>\n";
     },
     "village.tmx: object (id 1): x is 1e300, far outside the map"},
    {"a size of -1e300",
     [](TilesetFixture&, MapFixture& map) {
       // The position lies on the cell grid; only the width is out of range, and on the negative
       // side.
       map.objects =
           "  <object id=\"1\" type=\"exit\" x=\"320\" y=\"192\" width=\"-1e300\" height=\"16\"/>\n";
     },
     "village.tmx: object (id 1): width is -1e300, far outside the map"},
    {"a position too large for a double",
     [](TilesetFixture&, MapFixture& map) {
       // Overflows a double to infinity when it is parsed. The message repeats the text of the
       // source and does not call it inf.
       map.objects = "  <object id=\"1\" type=\"item\" x=\"360\" y=\"1e999\"><point/></object>\n";
     },
     "village.tmx: object (id 1): y is 1e999, far outside the map"},
    {"a position with a unit",
     [](TilesetFixture&, MapFixture& map) {
       // The number must take up the whole attribute; 360 is not accepted with px left over.
       map.objects = "  <object id=\"1\" type=\"item\" x=\"360px\" y=\"40\"><point/></object>\n";
     },
     "village.tmx: object (id 1): x is '360px', not a number of pixels"},
    {"an XML tile whose gid is no number",
     [](TilesetFixture&, MapFixture& map) {
       map.encoding = "xml";
       // The replacement hits the first such tile in the text, which is cell (0, 0) of the ground
       // layer.
       map.edits = {{"<tile gid=\"2\"/>", "<tile gid=\"wall\"/>"}};
     },
     "village.tmx: layer 'ground', cell (0, 0): gid 'wall' is not a tile number"},
    {"an XML tile with a negative gid",
     [](TilesetFixture&, MapFixture& map) {
       map.encoding = "xml";
       // Read as unsigned, -1 would wrap to a huge gid with all flip flags set.
       map.edits = {{"<tile gid=\"2\"/>", "<tile gid=\"-1\"/>"}};
     },
     "village.tmx: layer 'ground', cell (0, 0): gid '-1' is not a tile number"},
    {"an XML tile with an empty gid",
     [](TilesetFixture&, MapFixture& map) {
       map.encoding = "xml";
       map.edits = {{"<tile gid=\"2\"/>", "<tile gid=\"\"/>"}};
     },
     "village.tmx: layer 'ground', cell (0, 0): gid '' is not a tile number"},
    {"a byte order mark at the start of a CSV layer",
     [](TilesetFixture&, MapFixture& map) {
       // The edit also removes the newline after the tag, so the mark stands directly before the
       // first value. Its bytes are spelt out in the message, because an editor would not show
       // them.
       map.edits = {{"<data encoding=\"csv\">\n", "<data encoding=\"csv\">\xEF\xBB\xBF"}};
     },
     "village.tmx: layer 'ground', cell (0, 0): the CSV value is not a tile number (it starts with bytes "
     "0xEF "
     "0xBB 0xBF, a UTF-8 byte order mark)"},
    {"a negative CSV value",
     [](TilesetFixture&, MapFixture& map) {
       map.edits = {{"<data encoding=\"csv\">\n2,", "<data encoding=\"csv\">\n-2,"}};
     },
     "village.tmx: layer 'ground', cell (0, 0): the CSV value is not a tile number (it starts with '-'; a "
     "tile "
     "number is never negative)"},
    {"a CSV value with a letter after it",
     [](TilesetFixture&, MapFixture& map) {
       // The x follows a valid digit, so the message says that the value goes on and not that it
       // starts with it. The second value is column 1.
       map.edits = {{"<data encoding=\"csv\">\n2,2,", "<data encoding=\"csv\">\n2,2x,"}};
     },
     "village.tmx: layer 'ground', cell (1, 0): the CSV value is not a tile number (it goes on with 'x')"},
    // The first ",3,3," is where row 12 reaches the room, at column 19.
    {"a CSV value with a letter after it inside the map",
     [](TilesetFixture&, MapFixture& map) {
       // The comma that opens the match closes column 19, so its two values are columns 20 and 21
       // and the x spoils the second.
       map.edits = {{",3,3,", ",3,3x,"}};
     },
     "village.tmx: layer 'ground', cell (21, 12): the CSV value is not a tile number (it goes on with 'x')"},
    {"a CSV value past the last cell",
     [](TilesetFixture&, MapFixture& map) {
       // The first closing tag belongs to the ground layer. The extra value is the 601st, so it
       // has no cell to be named by and is given by its count.
       map.edits = {{"</data>", ",x</data>"}};
     },
     "village.tmx: layer 'ground': value 601 lies past the map's 600 cells: the CSV value is not a tile "
     "number "
     "(it starts with 'x')"},
    {"a CSV value beyond 32 bits",
     [](TilesetFixture&, MapFixture& map) {
       // A gid has 32 bits and ends at 4,294,967,295. Cut down to that size, this value could pass
       // for another number.
       map.edits = {{"<data encoding=\"csv\">\n2,", "<data encoding=\"csv\">\n99999999999,"}};
     },
     "village.tmx: layer 'ground', cell (0, 0): the CSV value is not a tile number (too large for a gid)"},
    {"a NUL byte inside a property",
     [](TilesetFixture&, MapFixture& map) {
       // The length 9 counts the NUL in the middle; without it the string would end after maps and
       // the fault would never reach the file.
       map.properties = stringProperty("output", std::string("maps\0.001", 9)) + intProperty("palette", 1);
     },
     "village.tmx: line 4: byte 0x00 (NUL), which XML does not allow"},
};

// Runs the entries from first up to but not including last. Pointers let a table of whatever
// length be passed.
void expectRefusals(const Refusal* first, const Refusal* last) {
  for (const Refusal* refusal = first; refusal != last; ++refusal) {
    SourceFolder folder;
    TilesetFixture tiles;
    MapFixture map = villageMap();
    // Fresh fixtures for each entry, changed before they are written, so that one fault cannot
    // carry over into the next.
    refusal->change(tiles, map);
    folder.write(tiles);
    folder.write(map);
    MapBuild build;
    std::string error;
    EXPECT_FALSE(folder.compile(map.file, build, error)) << refusal->what;
    // The whole line must match. EXPECT lets the remaining entries run after a mismatch.
    EXPECT_EQ(error, refusal->line) << refusal->what;
  }
}

TEST(MapCompiler, RefusesNumbersOutOfRangeAndHiddenBytesByName) {
  expectRefusals(std::begin(hiddenFaults), std::end(hiddenFaults));
}

// A look by the name the Tiled project gives it, with or without the project
// loaded (Tiled then keeps the name as a plain string), or by the number maps
// written before the names use.
TEST(MapCompiler, TakesTheAppearanceByNameOrNumber) {
  struct Case {
    const char* what;
    // Ready-made XML for the one property under test; an empty string leaves it out, which must
    // give appearance 1.
    std::string property;
    int appearance;
  };
  const Case cases[] = {
      {"no property", "", 1},
      {"the number 1", intProperty("appearance", 1), 1},
      {"the number 2", intProperty("appearance", 2), 2},
      {"the enum's woman", enumProperty("appearance", "string", "Appearance", "woman"), 1},
      {"the enum's oldMan", enumProperty("appearance", "string", "Appearance", "oldMan"), 2},
      {"oldMan as a plain string", stringProperty("appearance", "oldMan"), 2},
  };
  for (const Case& c : cases) {
    SourceFolder folder;
    folder.write(TilesetFixture{});
    MapFixture map = villageMap();
    // Replaces all objects of the village, so this townsperson is the only one and becomes number
    // 1.
    map.objects = townsperson(1, c.property);
    folder.write(map);
    MapBuild build;
    std::string error;
    // ASSERT, because the next check reads through build.map, which a refused source does not
    // fill.
    ASSERT_TRUE(folder.compile(map.file, build, error)) << c.what << ": " << error;
    EXPECT_EQ(build.map->townspeople[1].appearance, c.appearance) << c.what;
  }
}

TEST(MapCompiler, RefusesEachBadSourceWithOneLine) {
  for (const Refusal& refusal : refusals) {
    SourceFolder folder;
    TilesetFixture tiles;
    MapFixture map = villageMap();
    // The spoiled fixtures are written even if the fault is a missing file: there the change makes
    // the fixture refer to, or leave out, that file.
    refusal.change(tiles, map);
    folder.write(tiles);
    folder.write(map);
    MapBuild build;
    std::string error;
    EXPECT_FALSE(folder.compile(map.file, build, error)) << refusal.what;
    EXPECT_EQ(error, refusal.line) << refusal.what;
  }
}

// The tool as the build runs it: the file in OUTDIR on success, one line and
// status 1 on a refusal.
TEST(MapCompiler, ToolWritesTheMapFileOrOneLine) {
  SourceFolder folder;
  folder.write(TilesetFixture{});
  folder.write(villageMap());
  // The tool reads its items from disk, so the list has to be written out here.
  folder.writeText("items.csv", fixtureItemsCsv);
  const std::filesystem::path out = folder.path() / "out";
  std::filesystem::create_directory(out);
  auto run = [&](const std::string& arguments) {
    // Running from inside the folder keeps the paths short, so the messages name village.tmx
    // alone. Each run overwrites err.txt. The folder's path stands in single quotes and must not
    // hold one itself.
    const std::string command =
        "cd '" + folder.path().string() + "' && '" VELMORA_MAPC "' " + arguments + " 2>err.txt";
    const int status = std::system(command.c_str());
    // std::system returns a wait status and not the exit code. A run ended by a signal gives -1,
    // which no case expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  ASSERT_EQ(run("--items items.csv village.tmx out"), 0);
  // The file is named after the map's output property, not after village.tmx.
  std::ifstream written(out / "maps.001", std::ios::binary);
  const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(written),
                                       std::istreambuf_iterator<char>()};
  // The tool must write the same bytes as the compiler called directly.
  EXPECT_EQ(file, compiledFile(folder, "village.tmx"));

  MapFixture bad = villageMap();
  // Palette 9 is out of range, and the output name has to be repeated because the assignment
  // replaces all map properties.
  bad.properties = stringProperty("output", "maps.001") + intProperty("palette", 9);
  folder.write(bad);
  EXPECT_EQ(run("--items items.csv village.tmx out"), 1);
  std::ifstream err(folder.path() / "err.txt");
  const std::string message{std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>()};
  EXPECT_EQ(message, "village.tmx: map property 'palette' is 9; it must be 1..3\n");

  // Puts the good village back first, so that the next refusal comes from the world check and not
  // from the palette.
  folder.write(villageMap());
  EXPECT_EQ(run("--check-world --items items.csv village.tmx"), 1)
      << "its exits lead to a house that is not there";
  // With the house added, the exits of the village have somewhere to lead, and the same check
  // passes. It is given no output folder.
  folder.write(houseMap());
  EXPECT_EQ(run("--check-world --items items.csv village.tmx house.tmx"), 0);
}

// The check the play command runs when a modder tries a map no exit leads
// into yet: the game's check refuses it, the tried one warns and passes.
TEST(MapCompiler, ToolTriesAMapNoExitLeadsIntoWithAWarning) {
  SourceFolder folder;
  folder.write(TilesetFixture{});
  for (const MapFixture& map : {villageMap(), houseMap(), caveMap()}) folder.write(map);
  folder.writeText("items.csv", fixtureItemsCsv);
  struct Case {
    // Placed before --items on the command line; an empty string gives the ordinary check.
    const char* options;
    int status;
    std::string err;
  };
  // The same three maps each time, and only the option differs. The tried map is given as
  // ./cave.tmx but listed as cave.tmx, so the two spellings must be recognised as one file. A map
  // that is not in the list is a wrong command line, status 2.
  const Case cases[] = {
      {"", 1,
       "cave.tmx: object 'way up' (id 1): exit to 'maps.001' (23, 16): the hero can never reach it from the "
       "start cell (23, 15) of village.tmx\n"},
      {"--trying ./cave.tmx", 0,
       "cave.tmx: warning: maps.003 is not reached from the start: no exit leads into it yet; its exits are "
       "judged from the play's start cell (13, 10)\n"},
      {"--trying other.tmx", 2, "velmora-mapc: --trying other.tmx: not one of the maps checked\n"},
  };
  for (const Case& c : cases) {
    const std::string command = "cd '" + folder.path().string() + "' && '" VELMORA_MAPC "' --check-world " +
                                c.options + " --items items.csv village.tmx house.tmx cave.tmx 2>err.txt";
    const int status = std::system(command.c_str());
    // Only a normal exit counts; an end by a signal becomes -1 and fails.
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.status) << c.options;
    std::ifstream err(folder.path() / "err.txt");
    // The fixture village's seam is no concern here.
    std::string lines;
    for (std::string line; std::getline(err, line);)
      if (line.find("upper tile") == std::string::npos) lines += line + "\n";
    EXPECT_EQ(lines, c.err) << c.options;
  }
}

}  // namespace
}  // namespace velmora::mapc::testing
