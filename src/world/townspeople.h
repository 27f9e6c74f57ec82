// Townspeople: records kept in place in the map's townspeopleBlock, standing
// or wandering cell by cell, blocking the hero, talking when faced.
#pragma once

#include <cstdint>

#include "world/map_file_layout.h"  // the record's fields and the layer's values

namespace velmora {

extern std::uint8_t townspeopleTick;

std::uint8_t* townspersonRecord(int number);

void advanceTownspeople();
void advanceTownsperson(int number);
void drawTownspeople();
void drawTownsperson(int x, int y, const std::uint8_t* record);
void talkToTownsperson();

}  // namespace velmora
