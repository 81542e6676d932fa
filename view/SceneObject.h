// Base of every object placed in the scene: name, id, kind code and world position,
// with one virtual operation, draw. The kind code stands in for run-time type tests.
#pragma once

#include "view/Vec3.h"

class Frustum;

// Kind codes of the scene object classes.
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

class SceneObject {
  public:
    static constexpr int nameSize = 32; // bytes, terminator included

    SceneObject();
    SceneObject(int id, const char* name);
    // Not virtual: every object is destroyed as its own class.
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    // Slot 0. The default draws an axis marker with its x, y, z letters.
    virtual void draw(const Frustum* frustum);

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
