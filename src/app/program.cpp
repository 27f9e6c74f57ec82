#include "app/program.h"

#include <initializer_list>

#include "app/lifecycle.h"
#include "platform/frame_buffers.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/process.h"

namespace velmora {

// What the operating system does for a process that ends: give back its memory
// and its keyboard. A fatal exit leaves buffers allocated, as the game expects.
static void reclaimProcess(Machine& machine) {
  for (std::uint8_t** buffer : {&VSCREEN, &VSCREEN2, &IntroScreen}) {
    if (*buffer != nullptr) machine.release(*buffer);
    *buffer = nullptr;
  }
  setDrawTarget(nullptr);
  restoreKeyboard();
}

int runProgram(Machine& machine) {
  installMachine(&machine);
  int status;
  try {
    status = runMainSequence();
  } catch (const ProcessEnded& ended) {
    status = ended.status;
  }
  reclaimProcess(machine);
  return status;
}

}  // namespace velmora
