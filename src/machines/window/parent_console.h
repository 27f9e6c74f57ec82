// Where the game's lines go when it was started from a console, and when it
// was not.
#pragma once

namespace velmora {

// First thing in main. On Windows the game is a windowed program, which gets
// no console of its own (none pops up beside the game when it is opened from
// Explorer); started from a console, its lines go to that one unless they
// were redirected. Started with none, its lines are kept aside for
// reportFailure. Nothing to do elsewhere.
void useParentConsole();

// Last thing in main, with the exit status: a game that had no console to
// say why it failed (opened from Explorer or a shortcut) shows its last lines
// in a message box before it ends. Returns the status.
int reportFailure(int status);

}  // namespace velmora
