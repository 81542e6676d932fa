// Draws one building from two display lists, its faces and its black outline, compiled
// from the building's corners when the drawer is made; culls it against the frustum.
#pragma once

#include <cstdint>

class Building;
class Frustum;
struct DisplayOptions;
struct DrawCounters;

class BuildingDrawer {
  public:
    // Outline vertices sit this far outside the faces, and this far above the bottom, so
    // that the edges win the depth test against the faces they border.
    static constexpr float outlineOffset = 0.005f;

    // Without a rendering context there are no lists. The building must outlive the
    // drawer and keep its size; it may move.
    explicit BuildingDrawer(const Building& building);
    ~BuildingDrawer();
    BuildingDrawer(const BuildingDrawer&) = delete;
    BuildingDrawer& operator=(const BuildingDrawer&) = delete;

    // At the building's position, unless the frustum shows none of its corners; counts
    // the building drawn, with its outline where the options draw outlines. A null frustum
    // culls nothing.
    void draw(const Frustum* frustum, const DisplayOptions& options, DrawCounters& counters) const;

    uint32_t faceList() const { return faceList_; }
    uint32_t outlineList() const { return outlineList_; }

  private:
    const Building& building_;
    uint32_t faceList_ = 0;
    uint32_t outlineList_ = 0;
};
