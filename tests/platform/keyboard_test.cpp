// Byte streams from the keyboard controller against the held-key table.
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "support/recording_machine.h"

namespace velmora {
namespace {

// Sends scancode bytes one at a time to keyboardInterrupt and compares the held-key table with the
// codes expected. A set top bit marks a release, and a 0xE0 prefix adds 128 to the code of the
// next byte. The table and the prefix are globals, and installing clears the table only if the
// keyboard is not yet installed, so the tests restore before they install.
std::set<int> heldKeys() {
  std::set<int> held;
  for (int code = 0; code < 256; ++code)
    if (KeyTable[code].load()) held.insert(code);
  return held;
}

struct ByteStreamCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  std::set<int> held;
};

class KeyboardBytes : public ::testing::TestWithParam<ByteStreamCase> {};

TEST_P(KeyboardBytes, LeaveExactlyTheseKeysHeld) {
  testing::RecordingMachine machine;
  restoreKeyboard();
  installKeyboard();
  // Another case may end on 0xE0 and leave 128 here, which would turn this case's first byte into
  // an extended key.
  extendedPrefix = 0;
  for (std::uint8_t byte : GetParam().bytes) keyboardInterrupt(byte);
  EXPECT_EQ(heldKeys(), GetParam().held);
  // back() needs at least one byte, so a case must not have an empty stream.
  EXPECT_EQ(extendedPrefix, GetParam().bytes.back() == 0xE0 ? 128 : 0);
}

// In PrefixedReleaseClearsPrefixedCode, E0 48 holds 200, the bare 48 holds 72, and E0 C8 releases
// 200, leaving 72. The Pause bytes get no special treatment: E1 reads as the release of code 97,
// and 1D and 45 are pressed and then released by 9D and C5.
INSTANTIATE_TEST_SUITE_P(
    Set1, KeyboardBytes,
    ::testing::Values(
        ByteStreamCase{"RepeatedPressesStayHeld", {0x39, 0x39, 0x39}, {57}},
        ByteStreamCase{"ReleaseClears", {0x39, 0x39, 0xB9}, {}},
        ByteStreamCase{"FakeShiftAroundCursorKeysIsNotLeftShift", {0xE0, 0x2A, 0xE0, 0x48}, {170, 200}},
        ByteStreamCase{"RightCtrlIsExtended", {0xE0, 0x1D}, {157}},
        ByteStreamCase{"LeftCtrlIsPlain", {0x1D}, {29}},
        ByteStreamCase{"PrefixedReleaseClearsPrefixedCode", {0xE0, 0x48, 0x48, 0xE0, 0xC8}, {72}},
        ByteStreamCase{"ShiftAndRightTogether", {0x2A, 0xE0, 0x4D}, {42, 205}},
        ByteStreamCase{"PrefixLastsForOneByteOnly", {0xE0, 0x4B, 0x4B}, {75, 203}},
        ByteStreamCase{"PrefixWaitsForTheNextByte", {0x39, 0xE0}, {57}},
        ByteStreamCase{"PauseSequenceReleasesNothingHeld", {0x1C, 0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, {28}},
        ByteStreamCase{"PausePrefixReleasesCode97", {0x61, 0xE1}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Keyboard, InstallClearsOnlyTheFirstTimeAndRestoreIsSafeAlone) {
  testing::RecordingMachine machine;
  restoreKeyboard();
  restoreKeyboard();  // without an install: nothing to undo
  EXPECT_FALSE(keyboardInstalled());
  installKeyboard();
  // Pressed between the two installs, this key would be lost if the second one cleared the table.
  keyboardInterrupt(0x01);
  installKeyboard();  // a second install changes nothing
  EXPECT_TRUE(keyboardInstalled());
  EXPECT_EQ(keyDown(key::esc), 1);
  restoreKeyboard();
  EXPECT_FALSE(keyboardInstalled());
  EXPECT_EQ(KeyTable[key::esc].load(), 1);  // only installation clears the table
}

TEST(Keyboard, KeyDownNeverConsumesAndLetsTheMachineSeeThePoll) {
  testing::RecordingMachine machine;
  restoreKeyboard();
  installKeyboard();
  keyboardInterrupt(0x2A);
  EXPECT_EQ(keyDown(key::leftShift), 1);
  EXPECT_EQ(keyDown(key::leftShift), 1);
  EXPECT_EQ(keyDown(key::space), 0);
  // Every call counts as a poll, including the one for a key that is not held.
  EXPECT_EQ(machine.keyPolls, 3);
}

}  // namespace
}  // namespace velmora
