/*
 * Fills the equipment candidate list, where 0 means no candidate, and the shops' stock with zeros.
 */
#include "menus/reset.h"

#include <algorithm>
#include <iterator>

#include "menus/equipment.h"
#include "menus/shops.h"

namespace velmora {

void resetMenus() {
  std::fill(std::begin(candidateList), std::end(candidateList), std::int16_t{0});
  std::fill(std::begin(shopStock), std::end(shopStock), std::int16_t{0});
}

}  // namespace velmora
