// A building: an axis-aligned box on one or more cells, coloured by its kind.
#pragma once

#include <cstdint>

#include "city/Grid.h"
#include "city/WorldObject.h"

class Building final : public WorldObject {
  public:
    static constexpr float inset = cellSize / 6.0f; // 1.0 strip of the cells left visible
    // The bottom stands just above the ground so that it does not fight with the zones.
    static constexpr float baseHeight = 0.02f;

    // Corner indexes: c0..c3 the bottom, c4..c7 the top above them.
    static constexpr int cornerCount = 8;

    // type is the ZoneType value already mapped from the file's 1, 2, 3 (others kept).
    explicit Building(int32_t type);

    // Position of the corner cell: (col * cellSize, 0, row * cellSize) from the city's
    // grid corner; col and row are taken modulo 256.
    void placeOnGrid(int col, int row, const Vec3& cityPosition);
    // Sizes in cells (height in cell edges), each taken modulo 256; computes the corners.
    void setSize(int sizeX, int height, int sizeZ);

    int32_t type() const { return type_; }
    // Offsets from the position.
    const Vec3* corners() const { return corners_; }

  private:
    Vec3 corners_[cornerCount];
    int32_t type_;
};
