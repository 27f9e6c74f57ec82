// The window borrowing the headless machine: front ends are peers.
#include "app/program.h"
#include "machines/headless/headless_machine.h"
