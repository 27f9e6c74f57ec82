/*
 * Clears the globals in place; loadItemDatabase and initParty must run again before play.
 */
#include "game/reset.h"

#include <cstring>

#include "game/item_database.h"
#include "game/party.h"

namespace velmora {

void resetGame() {
  std::memset(itemDatabase, 0, sizeof itemDatabase);
  std::memset(party, 0, sizeof party);
  std::memset(inventory, 0, sizeof inventory);
  gold = 0;
}

}  // namespace velmora
