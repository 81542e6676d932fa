// What a vehicle does at an intersection, the simulation's length constants and the
// road side a direction of travel occupies. Traffic drives on the right.
#pragma once

#include "city/Grid.h"

enum Turn {
    TurnRight = 1, // leaves by (d + 3) mod 4
    Straight = 2,
    TurnLeft = 3, // leaves by (d + 1) mod 4
};

constexpr float vehicleLength = cellSize * 0.4f;                            // 2.4
constexpr float safetyGap = cellSize * (1.0f / 6.0f);                       // 1.0
constexpr float roadShare = (vehicleLength + 1.15f * safetyGap) / cellSize; // 0.5916667 cells

// Side 0 carries directions 0 and 1, side 1 directions 2 and 3.
inline int sideOf(int direction) {
    return direction == PlusRow || direction == PlusCol ? 0 : 1;
}
