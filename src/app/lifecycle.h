// The program's frame: start-up, the main sequence, shut-down and the closing
// banner.
#pragma once

namespace velmora {

// The main sequence; returns the exit status of a normal end.
int runMainSequence();

// Registers shutDown as the fatal exit's shut-down before anything can fail.
void startUp();
void shutDown();

// The closing banner, printed in text mode after a normal end.
void printClosingBanner();

}  // namespace velmora
