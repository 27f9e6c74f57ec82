/*
 * Keeps a plain Machine pointer it never deletes; installMachine must run before machine()
 * dereferences it.
 */
#include "platform/machine.h"

namespace velmora {

static Machine* installedMachine = nullptr;

void installMachine(Machine* machine) { installedMachine = machine; }

Machine& machine() { return *installedMachine; }

Machine* installedMachineOrNull() { return installedMachine; }

}  // namespace velmora
