/*
 * Turns key presses into saved screenshots and GIF recordings while the game keeps running. The
 * main thread copies what a capture needs into a job, queues it under the lock and wakes a worker
 * thread, which does the encoding and file writing. The same worker samples the running GIF
 * itself, through the frame copier given at start, on deadlines counted from the game's clock. The
 * GIF's state is touched by the worker alone and so needs no lock; the queue and the stopping flag
 * are shared and do.
 */
#include "machines/window/captures.h"

#include <cstdio>
#include <cstring>

#include "pictures/capture_names.h"
#include "pictures/png_writer.h"
#include "platform/frame_buffers.h"
#include "platform/refresh_clock.h"

namespace velmora {

namespace {
// One GIF frame every two refreshes, as the runner's recordings take them.
constexpr std::int64_t gifStep = 2;
}  // namespace

CaptureKey captureKeyFor(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_F12:
      return CaptureKey::screenshot;
    case SDL_SCANCODE_F11:
      return CaptureKey::gifRecording;
    default:
      return CaptureKey::none;
  }
}

// Both threads report through here. The exchange lets just one of them end a console line left
// open on stdout, even when the message itself goes to stderr.
void Captures::say(std::FILE* stream, const std::string& line) {
  if (lineOpen.exchange(false)) {
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  std::fprintf(stream, "velmora: %s\n", line.c_str());
  std::fflush(stream);
}

Captures::~Captures() { stop(); }

// A second call while the thread runs changes nothing. The clock, the copier and the flag are set
// before the thread exists, so it sees them without the lock.
void Captures::start(Clock::time_point givenClockStart, FrameCopier givenCopyFrame) {
  if (thread.joinable()) return;
  clockStart = givenClockStart;
  copyFrame = std::move(givenCopyFrame);
  stopping = false;
  thread = std::thread([this] { work(); });
}

// Returns once the worker has emptied the queue and closed a running GIF, so it can block on file
// writing. Calling it again is harmless, since the thread is no longer joinable.
void Captures::stop(bool consoleLineOpen) {
  if (!thread.joinable()) return;
  lineOpen.store(consoleLineOpen);
  {
    std::lock_guard<std::mutex> guard(lock);
    stopping = true;
  }
  wake.notify_all();
  thread.join();
}

// ---- main thread ---------------------------------------------------------

void Captures::saveScreenshot(SDL_Window* window, SDL_Renderer* renderer, const std::uint8_t* frame,
                              const std::uint8_t* dac) {
  Job job;
  job.kind = Job::Kind::screenshot;
  job.frame.assign(frame, frame + screenBytes);
  job.dac.assign(dac, dac + 768);
  bool read = false;
  if (renderer != nullptr) {
    read =
        SDL_GetRendererOutputSize(renderer, &job.width, &job.height) == 0 && job.width > 0 && job.height > 0;
    if (read) {
      // Three bytes a pixel with no padding between rows, which is why the pitch passed on is
      // width * 3.
      job.window.resize(static_cast<std::size_t>(job.width) * job.height * 3);
      read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, job.window.data(),
                                  job.width * 3) == 0;
    }
  } else if (SDL_Surface* surface = SDL_GetWindowSurface(window)) {
    job.width = surface->w;
    job.height = surface->h;
    job.window.resize(static_cast<std::size_t>(job.width) * job.height * 3);
    if (!SDL_MUSTLOCK(surface) || SDL_LockSurface(surface) == 0) {
      read = SDL_ConvertPixels(job.width, job.height, surface->format->format, surface->pixels,
                               surface->pitch, SDL_PIXELFORMAT_RGB24, job.window.data(), job.width * 3) == 0;
      if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    }
  }
  if (!read) {
    say(stderr,
        std::string("could not save a screenshot: the window's picture cannot be read: ") + SDL_GetError());
    return;
  }
  {
    std::lock_guard<std::mutex> guard(lock);
    jobs.push_back(std::move(job));
  }
  wake.notify_all();
}

void Captures::refuseScreenshot() {
  say(stderr, "no screenshot: the window shows no picture of the game now");
}

// The worker decides whether this starts or ends a recording when it reaches the job, so two quick
// presses start one and then finish it, in order.
void Captures::toggleGif() {
  {
    std::lock_guard<std::mutex> guard(lock);
    Job job;
    job.kind = Job::Kind::toggleGif;
    jobs.push_back(std::move(job));
  }
  wake.notify_all();
}

// ---- capture thread ------------------------------------------------------

Captures::Clock::time_point Captures::refreshStart(std::int64_t refresh) const {
  return clockStart + std::chrono::nanoseconds(refreshStartNs(refresh));
}

// The refresh under way now.
std::int64_t Captures::refreshNow() const {
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - clockStart).count();
  // The product of nanoseconds and the denominator is taken in 128 bits so that a long run cannot
  // overflow it.
  return static_cast<std::int64_t>(static_cast<__int128>(elapsed) * refreshPeriodDenominator /
                                   (refreshPeriodNumerator * 1000000000));
}

void Captures::work() {
  std::unique_lock<std::mutex> guard(lock);
  for (;;) {
    // A sample shows the frame as it stood at the end of its refresh.
    const auto sampleDue = refreshStart(gifRefresh + 1);
    const auto ready = [this] { return stopping || !jobs.empty(); };
    if (gif != nullptr) {
      wake.wait_until(guard, sampleDue, ready);
    } else {
      wake.wait(guard, ready);
    }
    // Jobs come before the stopping flag, so captures queued before the stop are still written.
    if (!jobs.empty()) {
      const Job job = std::move(jobs.front());
      jobs.pop_front();
      // Files are written with the lock released, or the main thread would stall when queueing its
      // next capture.
      guard.unlock();
      if (job.kind == Job::Kind::screenshot) {
        writeScreenshot(job);
      } else if (gif != nullptr) {
        finishGif();
      } else {
        startGif();
      }
      guard.lock();
      continue;
    }
    if (stopping) break;
    if (gif != nullptr && Clock::now() >= sampleDue) {
      guard.unlock();
      sampleGif();
      guard.lock();
    }
  }
  guard.unlock();
  // A recording still running at the stop is saved, not lost.
  if (gif != nullptr) finishGif();
}

void Captures::writeScreenshot(const Job& job) {
  std::string base, error;
  if (!captureBase({".png", "-window.png"}, base, error)) {
    say(stderr, "could not save a screenshot: " + error);
    return;
  }
  const std::string framePath = base + ".png", windowPath = base + "-window.png";
  if (!writeFramePng(framePath, job.frame.data(), job.dac.data(), error)) {
    say(stderr, "could not save a screenshot: " + error);
    return;
  }
  if (!writeRgbPng(windowPath, job.window.data(), job.width, job.height, error)) {
    say(stdout, "screenshot saved to " + framePath);
    say(stderr, "could not save the window's picture: " + error);
    return;
  }
  say(stdout, "screenshot saved to " + framePath + " and " + windowPath);
}

void Captures::startGif() {
  std::string base, error;
  if (!captureBase({".gif"}, base, error)) {
    say(stderr, "could not record a GIF: " + error);
    return;
  }
  auto writer = std::make_unique<GifWriter>();
  if (!writer->open(base + ".gif", error)) {
    say(stderr, "could not record a GIF: " + error);
    return;
  }
  // Set only once the file is open: after a failed start gif stays null, and the next toggle tries
  // again.
  gif = std::move(writer);
  gifPath = base + ".gif";
  sampleFrame.resize(screenBytes);
  sampleDac.resize(768);
  // The first sample is the refresh under way, taken as it ends.
  gifRefresh = refreshNow();
  say(stdout, "recording a GIF to " + gifPath);
}

void Captures::sampleGif() {
  copyFrame(sampleFrame.data(), sampleDac.data());
  if (!gif->addFrame(sampleFrame.data(), sampleDac.data(), refreshStartUs(gifRefresh))) {
    finishGif();  // says what failed
    return;
  }
  // Samples that came due while this one was written are skipped, as a late
  // game skips refreshes.
  const std::int64_t now = refreshNow();
  gifRefresh += gifStep;
  // Skips whole steps only, keeping the samples on their two-refresh grid. After sample 100, with
  // refresh 105 under way, 102 moves on by (105 - 102) / 2 * 2 = 2 to 104, which is due at once.
  if (gifRefresh < now) gifRefresh += (now - gifRefresh) / gifStep * gifStep;
}

void Captures::finishGif() {
  std::string error;
  // The last sample stays on screen until now.
  const bool saved = gif->finish(refreshStartUs(refreshNow()), error);
  gif.reset();
  if (saved) {
    say(stdout, "GIF saved to " + gifPath);
  } else {
    say(stderr, "could not save the GIF: " + error);
  }
}

}  // namespace velmora
