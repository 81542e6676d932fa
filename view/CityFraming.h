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

    // How far out the corners reach from the picture's middle, seen from eye looking at
    // centre with up (0, 1, 0): the furthest across as a fraction of the picture's half
    // width, and up or down as one of its half height (1: on the edge, beyond 1: cut off).
    // Both are infinite when a corner lies behind the eye.
    struct Reach {
        float across, along;
    };
    Reach reach(const Vec3& eye, const Vec3& centre) const;
    // True when every corner shows from eye looking at centre with up (0, 1, 0).
    bool shows(const Vec3& eye, const Vec3& centre) const;
    // eye itself when it shows the city, else the point on the line from centre through
    // eye, further out, nearest to centre from which it does.
    Vec3 framed(const Vec3& eye, const Vec3& centre) const;
    // eye itself when the corners reach no further than allowance both ways, else framed.
    Vec3 keptOrFramed(const Vec3& eye, const Vec3& centre, const Reach& allowance) const;

  private:
    Vec3 corners_[8];
};
