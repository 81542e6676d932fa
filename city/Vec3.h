// A point or direction in world space: three 32-bit floats, copied freely.
#pragma once

#include <cmath>

// Three-component float arithmetic by value: the operators and methods leave their operands
// unchanged and return a new result.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Vec3& o) const { return !(*this == o); }

    Vec3 cross(const Vec3& v) const {
        // The order of the operands matters: (1,0,0) cross (0,1,0) gives (0,0,1), and swapping
        // them gives (0,0,-1).
        return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
    }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    // v multiplied by 1/|v|, all in float.
    Vec3 normalised() const {
        // The length must not be zero, as it is divided by. (3,0,4) has length 5, so inverse is
        // 0.2 and the result about (0.6, 0, 0.8).
        const float inverse = 1.0f / length();
        return {x * inverse, y * inverse, z * inverse};
    }
};
