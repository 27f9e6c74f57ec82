// A world test: the game's buffers and windows in place, a party, an empty
// item table, and a map built in the test loaded from a folder of its own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "app/lifecycle.h"
#include "game/item_database.h"
#include "game/item_record.h"
#include "game/party.h"
#include "platform/frame_buffers.h"
#include "platform/keyboard.h"
#include "platform/process.h"
#include "platform/random.h"
#include "support/map_file.h"
#include "support/recording_machine.h"
#include "support/run_program.h"
#include "support/screen_fixture.h"
#include "ui/windows.h"
#include "world/map.h"
#include "world/view.h"

namespace velmora::testing {

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ensureFixedWindows());
    // Through the machine, as start-up does, so that a fatal exit's shut-down
    // can release them.
    VSCREEN = static_cast<std::uint8_t*>(machine.allocate(vscreenBytes));
    VSCREEN2 = static_cast<std::uint8_t*>(machine.allocate(vscreen2Bytes));
    std::memset(VSCREEN, 0, vscreenBytes);
    std::memset(VSCREEN2, 0, vscreen2Bytes);
    setDrawTarget(VSCREEN);
    restoreKeyboard();
    installKeyboard();
    setShutDownHandler(shutDown);  // as start-up registers it, for a fatal exit
    std::memset(itemDatabase, 0, sizeof itemDatabase);
    initHeroSprite();
    initParty();
    viewX = startViewX;
    viewY = startViewY;
    animFrame = 0;
    animSubTick = 0;
    seedRandom(1);
    previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
  }
  void TearDown() override {
    std::filesystem::current_path(previous);
    machine.release(VSCREEN);
    machine.release(VSCREEN2);
    VSCREEN = VSCREEN2 = nullptr;
    setDrawTarget(nullptr);
    restoreKeyboard();
  }

  void load(const MapFile& map, const char* name = "maps.001") {
    map.write(folder / name);
    loadMap(name);
  }
  // The hero's cell placed at (column, row).
  void standAt(int column, int row) {
    viewX = viewXFor(column);
    viewY = viewYFor(row);
  }
  std::uint8_t* item(int number) { return itemDatabase + number * itemRecordBytes; }
  void defineItem(int number, const char* name, const char* text, int pickUp, int shop) {
    std::uint8_t* record = item(number);
    std::strncpy(reinterpret_cast<char*>(record + itemField::name), name, itemField::nameBytes);
    std::strncpy(reinterpret_cast<char*>(record + itemField::text), text, itemField::textBytes - 1);
    writeInt16(record + itemField::pickUp, static_cast<std::int16_t>(pickUp));
    record[itemField::shopNumber] = static_cast<std::uint8_t>(shop);
  }

  RecordingMachine machine;
  TemporaryFolder folder;
  std::filesystem::path previous;
};

// A seed after which the first random choice of a townsperson (value % 7) is r.
inline std::uint32_t seedForChoice(int r) {
  for (std::uint32_t seed = 1;; ++seed) {
    seedRandom(seed);
    if (nextRandom() % 7 == r) return seed;
  }
}

}  // namespace velmora::testing
