// Grid directions, shared by an intersection's neighbours, a road's direction and the
// approach slots; and the edge of one grid cell in world units.
#pragma once

#include <cstdint>

constexpr float cellSize = 6.0f; // world units per grid cell

enum Direction {
    PlusRow = 0,  // (col, row + 1), +z
    PlusCol = 1,  // (col + 1, row), +x
    MinusRow = 2, // (col, row - 1), -z
    MinusCol = 3, // (col - 1, row), -x
};

inline int oppositeOf(int direction) {
    return (direction + 2) % 4;
}
inline int colStep(int direction) {
    return direction == PlusCol ? 1 : direction == MinusCol ? -1 : 0;
}
inline int rowStep(int direction) {
    return direction == PlusRow ? 1 : direction == MinusRow ? -1 : 0;
}
// The column or row `steps` grid steps along direction, in the 8-bit arithmetic of the
// zones' columns and rows; a step past 0 or 255 wraps to the other end.
inline int stepCol(int col, int direction, int steps = 1) {
    return static_cast<uint8_t>(col + steps * colStep(direction));
}
inline int stepRow(int row, int direction, int steps = 1) {
    return static_cast<uint8_t>(row + steps * rowStep(direction));
}
