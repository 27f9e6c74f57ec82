// The player's screenshots (F12) and GIF recordings (F11) of the window, saved
// in the pictures folder. The keys belong to the window and never reach the
// game. A thread of its own writes the files and samples the frames for a
// recording on the game's refresh clock, so neither the game nor the window
// ever waits for an encoder or a disk; a sample holds the frame's lock only
// for a copy, as the window's own drawing does.
#pragma once

#include <SDL2/SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "pictures/gif_writer.h"

namespace velmora {

enum class CaptureKey { none, screenshot, gifRecording };

// What a key means to the window before the game sees it.
CaptureKey captureKeyFor(SDL_Scancode scancode);

class Captures {
 public:
  using Clock = std::chrono::steady_clock;
  // Copies the frame on display (320 x 200 palette indices, black outside
  // mode 13h) and its 768-byte DAC table.
  using FrameCopier = std::function<void(std::uint8_t* frame, std::uint8_t* dac)>;

  Captures() = default;
  ~Captures();
  Captures(const Captures&) = delete;
  Captures& operator=(const Captures&) = delete;

  // Main thread, once: the game's clock started at clockStart.
  void start(Clock::time_point clockStart, FrameCopier copyFrame);

  // Main thread, after the frame is drawn and before it is presented: the
  // frame the window shows and the window's pixels (read back from the
  // renderer, or from the window's surface without one) go to the pictures
  // folder.
  void saveScreenshot(SDL_Window* window, SDL_Renderer* renderer, const std::uint8_t* frame,
                      const std::uint8_t* dac);
  // Main thread: F12 when the window shows no picture of the game.
  void refuseScreenshot();

  // Main thread: starts a recording, or finishes the one running.
  void toggleGif();

  // Main thread, at the end: finishes a recording, writes what is waiting, and
  // ends the thread. consoleLineOpen: the game's last words on standard output
  // (its closing banner) did not end the line, so ours start a new one.
  void stop(bool consoleLineOpen = false);

 private:
  struct Job {
    enum class Kind { screenshot, toggleGif } kind = Kind::screenshot;
    std::vector<std::uint8_t> frame, dac, window;  // window: width x height RGB
    int width = 0, height = 0;
  };

  // One line for the player, from either thread.
  void say(std::FILE* stream, const std::string& line);

  // The capture thread.
  void work();
  void writeScreenshot(const Job& job);
  void startGif();
  void finishGif();
  void sampleGif();
  std::int64_t refreshNow() const;
  Clock::time_point refreshStart(std::int64_t refresh) const;

  std::thread thread;
  std::mutex lock;
  std::condition_variable wake;
  std::deque<Job> jobs;   // guarded by lock
  bool stopping = false;  // guarded by lock
  std::atomic<bool> lineOpen{false};

  // The capture thread only, once started.
  Clock::time_point clockStart;
  FrameCopier copyFrame;
  std::unique_ptr<GifWriter> gif;  // open while recording
  std::string gifPath;
  std::int64_t gifRefresh = 0;  // the refresh the next sample shows
  std::vector<std::uint8_t> sampleFrame, sampleDac;
};

}  // namespace velmora
