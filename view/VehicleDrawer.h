// Draws the vehicles: one body list, one list of the rear faces and one outline list,
// shared by every vehicle since all have the same shape, placed at each vehicle's position
// and heading and coloured as the options colour it.
#pragma once

#include <cstdint>

class Frustum;
class Vehicle;
class VehicleList;
struct DisplayOptions;
struct DrawCounters;

class VehicleDrawer {
  public:
    // Compiles the three lists when a rendering context is current; without one there are
    // none and drawing draws nothing.
    VehicleDrawer();
    ~VehicleDrawer();
    VehicleDrawer(const VehicleDrawer&) = delete;
    VehicleDrawer& operator=(const VehicleDrawer&) = delete;

    // Unless the frustum shows none of the cube round the vehicle; counts it drawn. A null
    // frustum culls nothing. The outline where the options draw outlines.
    void draw(const Vehicle& vehicle, const Frustum* frustum, const DisplayOptions& options,
              DrawCounters& counters) const;
    // Every vehicle from the head round the list.
    void drawAll(const VehicleList& vehicles, const Frustum* frustum, const DisplayOptions& options,
                 DrawCounters& counters) const;

    uint32_t bodyList() const { return bodyList_; }
    uint32_t rearList() const { return rearList_; }
    uint32_t outlineList() const { return outlineList_; }

  private:
    uint32_t bodyList_ = 0;
    uint32_t rearList_ = 0;
    uint32_t outlineList_ = 0;
};
