#include "pictures/gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "platform/dac_to_rgb.h"

namespace velmora {

namespace {
// Viewers show a frame of less than 2 centiseconds for 10; such a frame is
// dropped and the next one takes its time, so the recording keeps its pace.
constexpr int shortestDelay = 2;

std::int64_t centiseconds(std::int64_t us) { return (us + 5000) / 10000; }

bool putLoopForever(GifFileType* gif) {
  static const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  static const GifByteType loop[] = {1, 0, 0};
  return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof application, application) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof loop, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
}
}  // namespace

GifWriter::~GifWriter() {
  if (gif != nullptr) EGifCloseFile(gif, nullptr);
}

// giflib's output callback: a short count makes the call that wrote fail.
static int writeToOutput(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* out = static_cast<files::OutputFile*>(gif->UserData);
  out->write(bytes, static_cast<std::size_t>(length));
  return out->good() ? length : 0;
}

bool GifWriter::open(const std::string& givenPath, std::string& error) {
  path = givenPath;
  if (!out.open(path, error)) return false;
  int fault = 0;
  gif = EGifOpen(&out, writeToOutput, &fault);
  if (gif == nullptr) {
    out.discard();
    error = path + ": " + GifErrorString(fault);
    return false;
  }
  EGifSetGifVersion(gif, true);
  if (EGifPutScreenDesc(gif, screenWidth, screenHeight, 8, 0, nullptr) != GIF_OK || !putLoopForever(gif)) {
    EGifCloseFile(gif, nullptr);
    gif = nullptr;
    abandon(error);
    return false;
  }
  return true;
}

// Nothing of a recording that went wrong is left; a failed write names its fault.
void GifWriter::abandon(std::string& error) {
  if (!out.good() && !out.commit(error)) return;  // after a failed write commit refuses and removes it
  out.discard();
  error = path + ": could not encode the GIF";
}

bool GifWriter::addFrame(const std::uint8_t* frame, const std::uint8_t* dac, std::int64_t timeUs) {
  if (gif == nullptr || failed) return false;
  if (havePending && std::memcmp(frame, pendingFrame, screenBytes) == 0 &&
      std::memcmp(dac, pendingDac, sizeof pendingDac) == 0)
    return true;
  if (havePending && !writePending(timeUs)) return false;
  // The recording's clock starts with its first frame, wherever the run is.
  if (!havePending && written == 0) shownCentiseconds = centiseconds(timeUs);
  std::memcpy(pendingFrame, frame, screenBytes);
  std::memcpy(pendingDac, dac, sizeof pendingDac);
  pendingUs = timeUs;
  havePending = true;
  return true;
}

GifWriter::Rect GifWriter::changedRect(const std::uint8_t* frame) const {
  int left = screenWidth, right = -1, top = screenHeight, bottom = -1;
  for (int y = 0; y < screenHeight; ++y) {
    const std::uint8_t* row = frame + y * screenWidth;
    const std::uint8_t* shown = canvas + y * screenWidth;
    if (std::memcmp(row, shown, screenWidth) == 0) continue;
    top = std::min(top, y);
    bottom = y;
    int x = 0;
    while (row[x] == shown[x]) ++x;
    left = std::min(left, x);
    x = screenWidth - 1;
    while (row[x] == shown[x]) --x;
    right = std::max(right, x);
  }
  // An unchanged frame still needs a pixel to carry its delay.
  if (bottom < 0) return {0, 0, 1, 1};
  return {left, top, right - left + 1, bottom - top + 1};
}

bool GifWriter::writePending(std::int64_t untilUs) {
  const std::int64_t delay = centiseconds(untilUs) - shownCentiseconds;
  if (delay < shortestDelay) return true;

  const bool firstFrame = written == 0;
  const bool newPalette = firstFrame || std::memcmp(pendingDac, canvasDac, sizeof canvasDac) != 0;
  const Rect rect = newPalette ? Rect{0, 0, screenWidth, screenHeight} : changedRect(pendingFrame);

  GifColorType colours[256];
  for (int i = 0; i < 256; ++i)
    colours[i] = {dacTo8Bit(pendingDac[i * 3] & 63), dacTo8Bit(pendingDac[i * 3 + 1] & 63),
                  dacTo8Bit(pendingDac[i * 3 + 2] & 63)};
  ColorMapObject* map = GifMakeMapObject(256, colours);
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.DelayTime = static_cast<int>(std::clamp<std::int64_t>(delay, shortestDelay, 65535));
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  bool good = map != nullptr && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK &&
              EGifPutImageDesc(gif, rect.left, rect.top, rect.width, rect.height, false, map) == GIF_OK;
  for (int y = rect.top; good && y < rect.top + rect.height; ++y)
    good = EGifPutLine(gif, pendingFrame + y * screenWidth + rect.left, rect.width) == GIF_OK;
  GifFreeMapObject(map);
  if (!good) {
    failed = true;
    return false;
  }
  shownCentiseconds += control.DelayTime;
  std::memcpy(canvas, pendingFrame, screenBytes);
  std::memcpy(canvasDac, pendingDac, sizeof canvasDac);
  ++written;
  return true;
}

bool GifWriter::finish(std::int64_t endUs, std::string& error) {
  if (gif == nullptr) return true;
  bool good = !failed;
  if (good && havePending) {
    // The last frame is always written, for at least the shortest delay.
    const std::int64_t end = std::max(centiseconds(endUs), shownCentiseconds + shortestDelay);
    good = writePending(end * 10000);
  }
  int fault = 0;
  if (EGifCloseFile(gif, &fault) != GIF_OK) good = false;
  gif = nullptr;
  if (good) return out.commit(error);
  abandon(error);
  return false;
}

}  // namespace velmora
