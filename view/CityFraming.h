// Where a camera must stand to see the whole city: along a chosen line of sight through a
// point of the city, the nearest eye from which every corner of the grid (on the ground
// and at a height above it) lies inside the picture, with a margin, for the program's
// perspective.
#pragma once

#include "city/Vec3.h"

class CityFraming {
  public:
    static constexpr float fieldOfViewDegrees = 45.0f; // vertical, as the window's projection
    static constexpr float aspect = 4.0f / 3.0f;       // both window sizes
    static constexpr float fill = 0.95f;               // of the picture's half extent
    static constexpr float height = 12.0f;             // two cells: the tall buildings

    // The grid's corners in world coordinates: centred on the origin, width x depth cells.
    CityFraming(int widthCells, int depthCells);

    // True when every corner shows from eye looking at centre with up (0, 1, 0).
    bool shows(const Vec3& eye, const Vec3& centre) const;
    // eye itself when it shows the city, else the point on the line from centre through
    // eye, further out, nearest to centre from which it does.
    Vec3 framed(const Vec3& eye, const Vec3& centre) const;

  private:
    Vec3 corners_[8];
};
