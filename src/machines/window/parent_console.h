// Where the game's lines go when it was started from a console.
#pragma once

namespace velmora {

// First thing in main. On Windows the game is a windowed program, which gets
// no console of its own (none pops up beside the game when it is opened from
// Explorer); started from a console, its lines go to that one unless they
// were redirected. Nothing to do elsewhere.
void useParentConsole();

}  // namespace velmora
