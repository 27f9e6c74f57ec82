// Arbitrary bytes as text: broken into lines with and without room to grow,
// drawn with the small font at edge positions and in the text box, and
// lettered in both large-font styles into the screen and the intro pages.
// The first two bytes choose a position, the rest is the text.
#include <cstring>
#include <vector>

#include "app/lifecycle.h"
#include "assets/assets.h"
#include "platform/frame_buffers.h"
#include "platform/keyboard.h"
#include "targets.h"
#include "title/lettering.h"
#include "ui/text.h"
#include "ui/text_box.h"

namespace velmora::fuzz {

namespace {

// Enough for the longest text libFuzzer is given (run.sh) to be typed, a
// frame a letter.
constexpr Budget budget{2000, 800, 200000};

struct TextInput {
  int x, y;
  std::vector<char> text;  // the bytes, then one NUL
};

void drawEverywhere(const TextInput& input) {
  startUp();
  const std::size_t length = input.text.size() - 1;
  std::vector<char> buffer = input.text;
  breakLines(buffer.data(), length);  // no room for a NUL, nor for a break
  buffer = input.text;
  buffer.resize(input.text.size() + 16, '\0');
  breakLines(buffer.data(), buffer.size());
  const std::string_view text(input.text.data(), length);
  for (std::uint8_t* target : {VSCREEN, VSCREEN2, IntroScreen}) {
    setDrawTarget(target);
    drawString(input.x, input.y, text);
    drawCentredString(input.y, text);
    drawTextLines(text, input.x, input.y);
    drawSolidLine(input.y, input.text.data());
    letteringTexture = target == IntroScreen ? storyTexture : creditsTexture;
    drawTexturedLine(input.y, input.text.data());
  }
  setDrawTarget(VSCREEN);
  textBox(buffer.data(), buffer.size());
  shutDown();
}

}  // namespace

Outcome runText(const std::uint8_t* data, std::size_t size) {
  TextInput input{0, 0, {}};
  if (size >= 2) {
    // Positions around and beyond every edge of the screen.
    input.x = static_cast<std::int8_t>(data[0]) * 3;
    input.y = static_cast<std::int8_t>(data[1]) * 2 + 100;
    data += 2;
    size -= 2;
  }
  input.text.assign(data, data + size);
  input.text.push_back('\0');
  writeBaseFile("items.dat", baseItems());
  return runGame(heldFromStart({key::space, key::leftShift}), budget, [&] { drawEverywhere(input); });
}

}  // namespace velmora::fuzz
