// The program's frame: start-up, the main sequence, shut-down, the fatal exits
// and the closing banner.
#pragma once

namespace velmora {

// The main sequence; returns the exit status of a normal end.
int runMainSequence();

void startUp();
void shutDown();

// A data file can't be opened or can't be played: shut down, print the
// message, end the process.
[[noreturn]] void fatalExit(const char* message);

// The closing banner, printed in text mode after a normal end.
void printClosingBanner();

}  // namespace velmora
