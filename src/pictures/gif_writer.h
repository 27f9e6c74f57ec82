// Animated GIF recordings of the displayed frame. A frame is held until the
// picture changes, so its delay is known when it is written; a frame whose
// palette is unchanged carries only the rectangle that changed, one whose
// palette changed is written whole with its own colour table, so fades and
// the title's pulsing colours play as they did.
#pragma once

#include <cstdint>
#include <string>

#include "platform/files.h"
#include "platform/frame_buffers.h"

struct GifFileType;

namespace velmora {

class GifWriter {
 public:
  GifWriter() = default;
  ~GifWriter();
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;

  // Creates the file; false with the reason ("PATH: fault") when it can't be written.
  bool open(const std::string& path, std::string& error);

  // The frame on display from timeUs on (frame: 320 x 200 palette indices,
  // dac: 256 entries of three 6-bit components). Times only grow.
  bool addFrame(const std::uint8_t* frame, const std::uint8_t* dac, std::int64_t timeUs);

  // Writes the last frame, shown until endUs, and closes the file; the file
  // appears only if every write succeeded, or the reason is in error.
  bool finish(std::int64_t endUs, std::string& error);

  bool isOpen() const { return gif != nullptr; }

 private:
  struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
  };

  bool writePending(std::int64_t untilUs);
  void abandon(std::string& error);
  Rect changedRect(const std::uint8_t* frame) const;

  GifFileType* gif = nullptr;
  files::OutputFile out;  // giflib writes into it through a callback
  std::string path;
  bool failed = false;
  int written = 0;

  // The frame waiting for its delay, and the canvas as the viewer shows it
  // before that frame is drawn.
  bool havePending = false;
  std::int64_t pendingUs = 0;
  std::int64_t shownCentiseconds = 0;
  Rect pendingRect;
  std::uint8_t pendingFrame[screenBytes] = {};
  std::uint8_t pendingDac[768] = {};
  std::uint8_t canvas[screenBytes] = {};
  std::uint8_t canvasDac[768] = {};
};

}  // namespace velmora
