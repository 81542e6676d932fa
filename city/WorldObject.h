// Base of the things the model places in the world (the city, its buildings and traffic
// lights, the vehicles): a kind code, which stands in for run-time type tests, and a
// world position.
#pragma once

#include "city/Vec3.h"

// Kind codes of the model's classes. The codes 1 to 5 are left to the classes that the
// view places in the scene.
enum WorldKind {
    KindPlain = 0,
    KindCity = 6,
    KindBuilding = 7,
    KindVehicle = 8,
    KindTrafficLight = 9,
};

class WorldObject {
  public:
    explicit WorldObject(int kind = KindPlain) : kind_(kind) {}
    // Not virtual: every object is destroyed as its own class.
    ~WorldObject() = default;
    WorldObject(const WorldObject&) = delete;
    WorldObject& operator=(const WorldObject&) = delete;

    int kind() const { return kind_; }
    Vec3 position() const { return position_; }
    void setPosition(float x, float y, float z) { position_ = {x, y, z}; }

  protected:
    int kind_;
    Vec3 position_;
};
