// A building: an axis-aligned box on one or more cells, coloured by its kind, drawn from
// two display lists compiled when it is sized, and culled against the view frustum.
#pragma once

#include <cstdint>

#include "city/Grid.h"
#include "view/SceneObject.h"

class Building final : public SceneObject {
  public:
    static int32_t createdCount; // buildings constructed, never decreased
    static int32_t drawnCount;   // buildings drawn in the current frame
    static bool showOutlines;    // black edges; inverted by the t key

    static constexpr float inset = cellSize / 6.0f; // 1.0 strip of the cells left visible
    // The bottom stands just above the ground so that it does not fight with the zones.
    static constexpr float baseHeight = 0.02f;
    // Outline vertices sit this far outside the faces, and this far above the bottom, so
    // that the edges win the depth test against the faces they border.
    static constexpr float outlineOffset = 0.005f;
    static constexpr float outlineBaseHeight = baseHeight + outlineOffset;

    // Corner indexes: c0..c3 the bottom, c4..c7 the top above them.
    static constexpr int cornerCount = 8;

    // type is the ZoneType value already mapped from the file's 1, 2, 3 (others kept).
    explicit Building(int32_t type);
    ~Building();

    // Position of the corner cell: (col * cellSize, 0, row * cellSize) from the city's
    // grid corner; col and row are taken modulo 256.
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

    Vec3 corners_[cornerCount];
    uint32_t faceList_ = 0;
    uint32_t outlineList_ = 0;
    int32_t type_;
};
