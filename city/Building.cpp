/*
 * Places a building's box on the grid: placeOnGrid sets the world position of its corner cell, and
 * setSize works out the eight corners as offsets from that position, so neither depends on the
 * other having run first.
 */
#include "city/Building.h"

#include <cstdint>

namespace {
// Grid positions and sizes are 8-bit quantities.
int byteOf(int value) {
    // Wraps modulo 256: 256 becomes 0 and -1 becomes 255.
    return static_cast<uint8_t>(value);
}
} // namespace

Building::Building(int32_t type) : WorldObject(KindBuilding), type_(type) {}

void Building::placeOnGrid(int col, int row, const Vec3& cityPosition) {
    setPosition(byteOf(col) * cellSize + cityPosition.x, cityPosition.y,
                byteOf(row) * cellSize + cityPosition.z);
}

void Building::setSize(int sizeX, int height, int sizeZ) {
    const float w = byteOf(sizeX) * cellSize;
    const float h = byteOf(height) * cellSize;
    const float d = byteOf(sizeZ) * cellSize;
    // A side of one cell runs from cellSize / 6 to cellSize * 5 / 6.
    const float near = inset;
    const float farX = w - inset;
    const float farZ = d - inset;
    corners_[0] = {near, baseHeight, near};
    corners_[1] = {farX, baseHeight, near};
    corners_[2] = {farX, baseHeight, farZ};
    corners_[3] = {near, baseHeight, farZ};
    corners_[4] = {near, h, near};
    corners_[5] = {farX, h, near};
    corners_[6] = {farX, h, farZ};
    corners_[7] = {near, h, farZ};
}
