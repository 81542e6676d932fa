// Base of the things placed in the world, model and view alike: name, id, kind code and
// world position. The kind code stands in for run-time type tests.
#pragma once

#include "city/Vec3.h"

// Kind codes of the world object classes.
enum SceneKind {
    KindPlain = 0,
    KindCamera = 1,
    KindFreeCamera = 2,
    KindIsoCamera = 3,
    KindThirdPersonCamera = 4,
    KindSkyBox = 5,
    KindCity = 6,
    KindBuilding = 7,
    KindVehicle = 8,
    KindTrafficLight = 9,
};

class WorldObject {
  public:
    static constexpr int nameSize = 32; // bytes, terminator included

    WorldObject();
    WorldObject(int id, const char* name);
    // Not virtual: every object is destroyed as its own class.
    ~WorldObject();
    WorldObject(const WorldObject&) = delete;
    WorldObject& operator=(const WorldObject&) = delete;

    const char* name() const { return name_; }
    void setName(const char* name);
    int id() const { return id_; }
    int kind() const { return kind_; }
    Vec3 position() const { return position_; }
    void setPosition(float x, float y, float z) { position_ = {x, y, z}; }

  protected:
    char* name_;
    int id_;
    int kind_ = KindPlain;
    Vec3 position_;
};
