// The top may include anything below it.
#include "game/party.h"
#include "world/map.h"
