// The program's entry for every front end: installs the machine, runs the main
// sequence and turns every way of ending into an exit status.
#pragma once

namespace velmora {

class Machine;

int runProgram(Machine& machine);

}  // namespace velmora
