// A building: an axis-aligned box on one or more cells, coloured by its kind, drawn from
// two display lists compiled when it is sized, and culled against the view frustum.
#pragma once

#include <cstdint>

#include "city/Grid.h"
#include "view/SceneObject.h"

class Building : public SceneObject {
public:
    static int32_t createdCount; // buildings constructed, never decreased
    static int32_t drawnCount;   // buildings drawn in the current frame
    static bool showOutlines;    // black edges; inverted by the t key

    static constexpr float inset = cellSize / 6.0f; // 1.0 strip of the cells left visible

    // type is the ZoneType value already mapped from the file's 1, 2, 3 (others kept).
    explicit Building(int32_t type);
    ~Building();

    void placeOnGrid(int col, int row, const Vec3& cityPosition);
    // Sizes in cells (height in cell edges), each taken modulo 256; computes the corners
    // and compiles both display lists.
    void setSize(int sizeX, int height, int sizeZ);
    void draw(const Frustum* frustum) override;

    int32_t type() const { return type_; }
    const Vec3* corners() const { return corners_; }
    uint32_t faceList() const { return faceList_; }
    uint32_t outlineList() const { return outlineList_; }

private:
    void compileLists(); // in the drawing source; skipped without a rendering context

    Vec3 corners_[8];
    uint32_t faceList_ = 0;
    uint32_t outlineList_ = 0;
    int32_t type_;
};
