// The dialogue text box: its pacing in presents and pauses, its pages and its
// waits for Space.
#include "ui/text_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen_fixture.h"
#include "ui/text.h"

namespace velmora {
namespace {

class TextBox : public testing::ScreenTest {
 protected:
  // Presses Space whenever the box polls it with nothing presented since
  // (a wait), and lets go at the next presentation; records where it waited.
  void answerWaits() {
    machine.onPoll = [this](testing::RecordingMachine& m) {
      if (m.pollsSincePresent == 3 && !KeyTable[key::space].load()) {
        waitsAtPresent.push_back(m.presents);
        testing::holdKey(key::space, true);
      }
    };
    machine.onPresent = [](testing::RecordingMachine&) { testing::holdKey(key::space, false); };
  }
  // n lines of "Line k" text broken where the box would break them.
  static std::string linesOf(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) {
      if (i) text += '`';
      text += "Line ";
      text += std::to_string(i);
    }
    return text;
  }
  static int typed(const std::string& text) {
    int count = 0;
    for (char c : text) count += c != '`';
    return count;
  }
  void show(std::string text) {
    buffer.assign(text.begin(), text.end());
    buffer.push_back('\0');
    textBox(buffer.data(), buffer.size());
  }
  std::vector<char> buffer;
  std::vector<int> waitsAtPresent;
};

TEST_F(TextBox, PresentsOpenTypeScrollAndCloseInTheirCounts) {
  testing::holdKey(key::space, true);  // held through the whole box
  const std::string text = linesOf(6);
  const std::vector<std::uint8_t> before = screen;
  show(text);
  // 15 opening frames, one per typed character of the first page, one more
  // after it, 13 scroll frames and the typed characters of each later line,
  // 16 closing frames.
  const int firstPage = typed(linesOf(4));
  const int laterLines = typed(text) - firstPage;
  EXPECT_EQ(machine.presents, 15 + firstPage + 1 + 2 * 13 + laterLines + 16);
  EXPECT_EQ(machine.pauses, std::vector<std::uint32_t>(typed(text), 50));
  EXPECT_EQ(screen, before);
}

TEST_F(TextBox, LeftShiftTypesOneCharacterPerRetrace) {
  testing::holdKey(key::space, true);
  testing::holdKey(key::leftShift, true);
  show("Quick");
  EXPECT_TRUE(machine.pauses.empty());
  EXPECT_EQ(machine.presents, 15 + 5 + 1 + 16);
}

struct PagingCase {
  int lines;
  std::vector<int> waitAfterLine;  // lines shown when each wait for Space comes
};

class TextBoxPaging : public TextBox, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(TextBoxPaging, WaitsAfterEachGroupOfFourLinesAndAtTheEnd) {
  answerWaits();
  const std::string text = linesOf(GetParam().lines);
  show(text);
  // Presents when the page holding line n (0-based) is complete.
  auto presentsThrough = [&](int shownLines) {
    const int firstPage = typed(linesOf(std::min(shownLines, 4)));
    int count = 15 + firstPage + 1;
    for (int line = 4; line < shownLines; ++line)
      count += 13 + typed(std::string("Line ").append(std::to_string(line)));
    return count;
  };
  std::vector<int> expected;
  for (int shown : GetParam().waitAfterLine) expected.push_back(presentsThrough(shown));
  EXPECT_EQ(waitsAtPresent, expected);
}

// A wait that directly follows another passes at once on the same press.
INSTANTIATE_TEST_SUITE_P(Lines, TextBoxPaging,
                         ::testing::Values(PagingCase{3, {3}}, PagingCase{4, {4}}, PagingCase{5, {4, 5}},
                                           PagingCase{8, {4, 8}}, PagingCase{9, {4, 8, 9}},
                                           PagingCase{12, {4, 8, 12}}),
                         [](const auto& info) { return std::to_string(info.param.lines) + "Lines"; });

TEST_F(TextBox, ShowingTheSameTextTwiceGivesTheSameLines) {
  testing::holdKey(key::space, true);
  std::string text =
      "Thank you for playing Velmora, by Brindlecott! The village of Fernmoor has waited a long "
      "time for someone to walk its roads again.";
  show(text);
  const std::string first(buffer.data());
  EXPECT_NE(first, text);
  const int presents = machine.presents;
  textBox(buffer.data(), buffer.size());
  EXPECT_EQ(std::string(buffer.data()), first);
  EXPECT_EQ(machine.presents, 2 * presents);
}

TEST_F(TextBox, EmptyTextOpensWaitsAndCloses) {
  answerWaits();
  show("");
  EXPECT_EQ(waitsAtPresent, (std::vector<int>{16}));
  EXPECT_EQ(machine.presents, 15 + 1 + 16);
}

}  // namespace
}  // namespace velmora
