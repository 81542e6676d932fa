// The six planes of the viewing volume in world coordinates, built once per frame from the
// matrices the frame computed, and the conservative visibility tests of buildings and
// vehicles.
#pragma once

#include "city/Vec3.h"

class Frustum {
  public:
    enum Plane { Right = 0, Left = 1, Bottom = 2, Top = 3, Far = 4, Near = 5 };

    // From the column-major projection and viewing matrices of the frame.
    void extractFrom(const float projection[16], const float modelview[16]);

    // False only when all eight corners lie outside one and the same plane.
    bool cubeVisible(float x, float y, float z, float half) const;
    // False only when all points lie outside one and the same plane; count 0 is false.
    bool pointsVisible(float x, float y, float z, const Vec3* offsets, int count) const;

    const float* plane(int index) const { return planes_[index]; }

  private:
    float planes_[6][4] = {};
};
