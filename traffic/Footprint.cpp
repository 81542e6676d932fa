#include "traffic/Footprint.h"

#include <cmath>

#include "traffic/Vehicle.h"

namespace {
constexpr float radiansPerDegree = 3.14159265358979f / 180.0f;

// Half the extent of a rectangle with the given axes along the unit vector (ax, az).
float halfExtent(float forwardX, float forwardZ, float ax, float az) {
    const float along = std::fabs(forwardX * ax + forwardZ * az);
    const float across = std::fabs(-forwardZ * ax + forwardX * az);
    return Footprint::halfLength * along + Footprint::halfWidth * across;
}
} // namespace

Footprint::Footprint(float x, float z, float heading) : x_(x), z_(z) {
    // Turning -z by the heading about +y; along the axes, where vehicles drive on roads,
    // without the sine.
    if (heading == 0.0f) {
        forwardX_ = 0.0f;
        forwardZ_ = -1.0f;
    } else if (heading == 90.0f) {
        forwardX_ = -1.0f;
        forwardZ_ = 0.0f;
    } else if (heading == 180.0f) {
        forwardX_ = 0.0f;
        forwardZ_ = 1.0f;
    } else if (heading == 270.0f) {
        forwardX_ = 1.0f;
        forwardZ_ = 0.0f;
    } else {
        const float a = heading * radiansPerDegree;
        forwardX_ = -std::sin(a);
        forwardZ_ = -std::cos(a);
    }
}

Footprint::Footprint(const Vehicle& vehicle)
    : Footprint(vehicle.position().x, vehicle.position().z, vehicle.heading()) {}

bool Footprint::overlaps(const Footprint& other) const {
    const float dx = other.x_ - x_;
    const float dz = other.z_ - z_;
    if (dx * dx + dz * dz >= clearDistanceSquared)
        return false;
    // Separating axes: the two axes of each rectangle.
    const float axes[4][2] = {{forwardX_, forwardZ_},
                              {-forwardZ_, forwardX_},
                              {other.forwardX_, other.forwardZ_},
                              {-other.forwardZ_, other.forwardX_}};
    for (const auto& axis : axes) {
        const float distance = std::fabs(dx * axis[0] + dz * axis[1]);
        if (distance >= halfExtent(forwardX_, forwardZ_, axis[0], axis[1]) +
                            halfExtent(other.forwardX_, other.forwardZ_, axis[0], axis[1]))
            return false;
    }
    return true;
}
