// Townspeople: records kept in place in the map's townspeopleBlock, standing
// or wandering cell by cell, blocking the hero, talking when faced.
#pragma once

#include <cstdint>

namespace velmora {

// Field offsets of a 2,026-byte Townsperson record.
namespace townspersonField {
constexpr int message = 0, messageBytes = 2004;
constexpr int offsetX = 2004, offsetY = 2006, column = 2008, row = 2010;
constexpr int walking = 2012, stationary = 2013, frame = 2014, facing = 2015, stepCounter = 2016,
              appearance = 2017;
}  // namespace townspersonField

constexpr std::uint8_t reservedCell = 99;

extern std::uint8_t townspeopleTick;

std::uint8_t* townspersonRecord(int number);

void advanceTownspeople();
void advanceTownsperson(int number);
void drawTownspeople();
void drawTownsperson(int x, int y, const std::uint8_t* record);
void talkToTownsperson();

}  // namespace velmora
