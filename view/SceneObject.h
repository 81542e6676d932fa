// A world object that the view places in the scene and that draws itself: the cameras,
// the sky box and plain axis markers.
#pragma once

#include "city/WorldObject.h"

class Frustum;

class SceneObject : public WorldObject {
  public:
    SceneObject() = default;
    SceneObject(int id, const char* name) : WorldObject(id, name) {}
    // Virtual, so that the scene can own its cameras as cameras.
    virtual ~SceneObject() = default;

    // Slot 0. The default draws an axis marker with its x, y, z letters.
    virtual void draw(const Frustum* frustum);
};
