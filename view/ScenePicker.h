// What the pointer is on: the ray through a window pixel, from the frame's own viewing and
// projection matrices, tested against what the frame draws there — the vehicles' bodies
// and cabins, the buildings (which hide what stands behind them) and the ground's cells.
// The nearest hit wins; a vehicle or an intersection cell is something to select.
#pragma once

#include "city/Vec3.h"

class City;
class Vehicle;
class VehicleList;

struct PickRay {
    Vec3 origin;    // on the near plane, world coordinates
    Vec3 direction; // unit length, away from the eye
};

struct Pick {
    enum Kind { Nothing, VehicleHit, IntersectionHit };
    Kind kind = Nothing;
    const Vehicle* vehicle = nullptr;
    int intersectionId = -1;
    float distance = 0.0f; // along the ray
};

class ScenePicker {
  public:
    // The ray through the centre of pixel (x, y) of a window width x height, y counted from
    // the top as the toolkit reports the pointer; view and projection are column-major 4 x 4
    // matrices (world to eye, eye to clip). False when the matrices cannot be inverted.
    static bool rayThrough(const float view[16], const float projection[16], int width, int height,
                           int x, int y, PickRay& ray);

    // The nearest thing drawn along the ray.
    static Pick pick(const PickRay& ray, const City& city, const VehicleList& vehicles);

    // Where the ray enters the axis-aligned box [low, high], its distance in t; false when it
    // misses it or the box lies behind the origin.
    static bool hitBox(const PickRay& ray, const Vec3& low, const Vec3& high, float& t);
    // The same for a vehicle's body and cabin, in its own frame turned by its heading.
    static bool hitVehicle(const PickRay& ray, const Vehicle& vehicle, float& t);
};
