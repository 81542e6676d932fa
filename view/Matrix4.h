// A 4 x 4 float matrix in OpenGL's column-major order (row r, column c at index 4c + r),
// with the viewing and perspective transformations the frame computes for itself.
#pragma once

#include "city/Vec3.h"

struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; // identity

    const float* data() const { return m; }
    float at(int row, int col) const { return m[4 * col + row]; }

    // This matrix times o.
    Matrix4 operator*(const Matrix4& o) const;

    // The viewing transformation of an eye at `eye` looking at `centre` with `up` upwards:
    // the rotation that turns the view direction to -z and up into the y-z plane, after a
    // shift of the eye to the origin.
    static Matrix4 lookAt(const Vec3& eye, const Vec3& centre, const Vec3& up);
    // A symmetric perspective: vertical field of view in degrees, width over height, and
    // the distances to the near and far planes (both positive).
    static Matrix4 perspective(double fieldOfViewDegrees, double aspect, double near, double far);
};
