// Using an item: its hitpoint, techpoint and gold effects apply to the party,
// then one copy of it leaves the inventory.
#pragma once

namespace velmora {

// The item (low 8 bits) on firstHero or secondHero. Kind and user are not
// tested: the items menu offers only usable items, and either hero may use one.
void useItem(int hero, int item);

}  // namespace velmora
