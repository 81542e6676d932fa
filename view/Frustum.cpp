/*
 * Multiplies the two matrices into one from world to clip space and reads six inward-facing planes
 * off its rows. Both visibility tests then go plane by plane and reject a shape only when a single
 * plane has all its points outside. A shape near a corner of the volume may therefore pass unseen,
 * which costs drawing time but leaves no hole in the picture.
 */
#include "view/Frustum.h"

#include <cmath>

void Frustum::extractFrom(const float projection[16], const float modelview[16]) {
    // Column-major: row r, column c at index 4c + r. C = P M.
    float c[16];
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += modelview[4 * col + k] * projection[4 * k + row];
            c[4 * col + row] = sum;
        }
    }
    // Each plane is row 3 plus or minus one of rows 0 to 2, in the order of Plane.
    const int rows[6] = {0, 0, 1, 1, 2, 2};
    // Right is row 3 minus row 0, which is positive where clip x < w; Left adds them, for x > -w.
    const float signs[6] = {-1.0f, 1.0f, 1.0f, -1.0f, -1.0f, 1.0f};
    for (int p = 0; p < 6; ++p) {
        float* plane = planes_[p];
        for (int i = 0; i < 4; ++i)
            plane[i] = c[4 * i + 3] + signs[p] * c[4 * i + rows[p]];
        // Dividing by the normal's length makes plane values distances in world units: (0, 2, 0,
        // 6) becomes (0, 1, 0, 3). The sign, which the tests use, is unchanged.
        const float m = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
        for (int i = 0; i < 4; ++i)
            plane[i] /= m;
    }
}

namespace {
// A point exactly on the plane counts as outside.
inline bool inside(const float plane[4], float x, float y, float z) {
    return plane[0] * x + plane[1] * y + plane[2] * z + plane[3] > 0.0f;
}
} // namespace

bool Frustum::cubeVisible(float x, float y, float z, float half) const {
    const float h = half;
    const float corners[8][3] = {
        {x - h, y - h, z - h}, {x + h, y - h, z - h}, {x - h, y + h, z - h}, {x + h, y + h, z - h},
        {x - h, y - h, z + h}, {x + h, y - h, z + h}, {x - h, y + h, z + h}, {x + h, y + h, z + h}};
    for (const auto& plane : planes_) {
        bool passed = false;
        for (const auto& corner : corners) {
            if (inside(plane, corner[0], corner[1], corner[2])) {
                passed = true;
                break;
            }
        }
        if (!passed)
            return false;
    }
    return true;
}

bool Frustum::pointsVisible(float x, float y, float z, const Vec3* offsets, int count) const {
    for (const auto& plane : planes_) {
        bool passed = false;
        for (int i = 0; i < count; ++i) {
            // Offsets are only shifted by x, y, z, so any rotation must already be in them.
            if (inside(plane, x + offsets[i].x, y + offsets[i].y, z + offsets[i].z)) {
                passed = true;
                break;
            }
        }
        if (!passed)
            return false;
    }
    return true;
}
