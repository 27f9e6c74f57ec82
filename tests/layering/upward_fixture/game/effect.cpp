// A game file that reaches up into the menus: the check must refuse it.
#include "game/party.h"
#include "menus/main_menu.h"
#include "platform/machine.h"
