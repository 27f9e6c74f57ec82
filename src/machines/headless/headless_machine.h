// The headless machine: a virtual display, keyboard and clock. Time moves only
// when the game waits (a retrace, a pause) or reads a key (10 us a poll), so a
// run depends on nothing but its data, its key script and its seed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "pictures/gif_writer.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "sessions/key_script.h"
#include "sessions/replay_cursor.h"
#include "sessions/virtual_clock.h"

namespace velmora {

struct HeadlessOptions {
  std::vector<KeyEvent> events;  // sorted by time
  // A recording's calendar times, read in turn before the seed's clock, and
  // its display checks: the first that differs ends the run with divergedStatus.
  std::vector<std::int64_t> calendar;
  std::vector<DisplayCheck> checks;  // sorted by refresh
  std::int64_t seed = 1;
  std::int64_t maxRefreshes = 200000;
  std::string tracePath;
  struct Snap {
    std::int64_t refresh;
    std::string path;
  };
  std::vector<Snap> snaps;
  std::string snapLastPath;
  std::string gifPath;            // an animated GIF of the run
  std::int64_t gifStep = 2;       // one GIF frame every this many refreshes
  std::int64_t gifFrom = 0;       // the first refresh recorded
  std::int64_t memoryBytes = -1;  // the game's allocation budget; -1 means unlimited
  bool keyRepeat = true;          // held keys repeat their make code, as a keyboard does
  bool echoConsole = true;        // the game's console output to standard output
};

constexpr int stoppedStatus = 124;

class HeadlessMachine final : public Machine {
 public:
  explicit HeadlessMachine(HeadlessOptions options);
  ~HeadlessMachine() override;

  // Opens the outputs and makes sure every snapshot can be written; false
  // with the reason ("PATH: fault") when one can't.
  bool open(std::string& error);
  // Writes what is still pending (the last trace row, the last snapshots) and
  // closes the outputs; false with one "PATH: fault" line per failed output.
  bool finish(std::string& error);

  void setDisplayMode(DisplayMode mode) override;
  void waitForRefresh() override;
  void pause(std::uint32_t milliseconds) override;
  void keyPolled() override;
  void framePresented() override { sums.touched(); }
  void displayTouched() override { sums.touched(); }
  std::int64_t calendarSeconds() override;
  void* allocate(std::size_t bytes) override;
  void release(void* block) override;
  void consoleWrite(const char* text, std::size_t length) override;

  // The refresh the machine stands in: how far a run got (the fuzz targets report it).
  std::int64_t refresh() const { return currentRefresh; }
  DisplayMode displayMode() const { return mode; }
  const std::string& console() const { return consoleText; }
  // After a run ended with divergedStatus: "refresh N (video X, recorded Y)".
  const char* divergence() const { return script.divergence(); }

 private:
  friend class VirtualClock;
  struct TraceRow {
    std::int64_t refresh;
    std::int64_t timeUs;
    bool waited;
    DisplayMode mode;
    std::uint32_t videoCrc;
    std::uint32_t dacCrc;
    std::uint8_t keys[256];
    int keyCount;
  };

  void advanceTo(std::int64_t targetUs) { clock.advanceTo(targetUs, *this); }
  // The clock's moments: key events, held keys' repeats and refreshes.
  std::int64_t nextUs() const;
  void happen();
  void beginRefresh(std::int64_t refresh);
  void deliver(const KeyEvent& event);
  void deliverBytes(const std::uint8_t* bytes, int count);
  void repeatHeldKey();
  void captureRow(TraceRow& row, std::int64_t refresh);
  void writeRow(const TraceRow& row);
  void writeSnapsFor(std::int64_t refresh);
  bool writeSnap(const std::string& path, bool lastShown);
  void recordGif(std::int64_t refresh);

  HeadlessOptions options;
  VirtualClock clock;
  ReplayCursor script;  // the options' events, calendar and checks
  std::int64_t currentRefresh = 0;
  bool stopped = false;  // by --max-refreshes
  DisplayMode mode = DisplayMode::text;

  // The last key pressed repeats while held, as a keyboard's typematic does.
  int repeatCode = -1;
  std::int64_t nextRepeatUs = 0;

  files::OutputFile trace;  // open while a trace is being written
  TraceRow pending{};
  bool rowPending = false;
  DisplaySums sums;

  // The last frame shown in mode 13h, for --snap-last after the game has gone
  // back to text mode.
  std::vector<std::uint8_t> lastFrame, lastDac;
  bool haveLastFrame = false;
  std::vector<std::string> outputErrors;
  std::int64_t snapsWrittenFor = -1;
  GifWriter gif;
  std::int64_t gifRecordedFor = -1;

  std::int64_t memoryUsed = 0;
  std::string consoleText;
};

}  // namespace velmora
