// The ground a vehicle covers: its length and width turned by its heading about its centre,
// as it is drawn, shrunk on every side by a margin so that vehicles drawn edge to edge do
// not count as touching.
#pragma once

#include "traffic/Turn.h"

class Vehicle;

class Footprint {
  public:
    static constexpr float width = cellSize * 0.25f;                   // 1.5, across the heading
    static constexpr float margin = 0.1f;                              // taken off every side
    static constexpr float halfLength = vehicleLength * 0.5f - margin; // 1.1
    static constexpr float halfWidth = width * 0.5f - margin;          // 0.65
    // Centres at least this far apart never overlap: the sum of two half-diagonals.
    static constexpr float clearDistanceSquared =
        4.0f * (halfLength * halfLength + halfWidth * halfWidth);

    // heading in degrees about +y; 0 faces -z, as a vehicle's heading.
    Footprint(float x, float z, float heading);
    explicit Footprint(const Vehicle& vehicle);

    // Whether the two rectangles share any point of their insides.
    bool overlaps(const Footprint& other) const;
    float x() const { return x_; }
    float z() const { return z_; }

  private:
    float x_;
    float z_;
    // The unit vector of the heading on the ground (forward) and the one across it.
    float forwardX_;
    float forwardZ_;
};
