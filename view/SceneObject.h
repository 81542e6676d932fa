// A world object that the view places in the scene and that draws itself: the cameras,
// the sky box and plain axis markers. Each has a name and an id (the cameras find each
// other by id).
#pragma once

#include "city/WorldObject.h"

class Frustum;

// Kind codes of the view's classes, beside the model's.
enum SceneKind {
    KindCamera = 1,
    KindFreeCamera = 2,
    KindIsoCamera = 3,
    KindThirdPersonCamera = 4,
    KindSkyBox = 5,
};

class SceneObject : public WorldObject {
  public:
    static constexpr int nameSize = 32; // bytes, terminator included

    SceneObject() : SceneObject(0, "") {}
    // Names longer than 31 characters are cut.
    SceneObject(int id, const char* name);
    // Virtual, so that the scene can own its cameras as cameras.
    virtual ~SceneObject() = default;

    const char* name() const { return name_; }
    int id() const { return id_; }

    // Slot 0. The default draws an axis marker with its x, y, z letters.
    virtual void draw(const Frustum* frustum);

  protected:
    char name_[nameSize] = {};
    int id_;
};
