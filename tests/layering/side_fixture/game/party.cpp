// The game reading key scripts: sessions belong to the front ends.
#include "platform/random.h"
#include "sessions/key_script.h"
