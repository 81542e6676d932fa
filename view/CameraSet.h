// All cameras in the order they were added, the current one, and stepping to the next.
#pragma once

#include <vector>

class Camera;

class CameraSet {
  public:
    // Appends the camera and makes it current.
    void add(Camera* camera);
    Camera* current() const { return current_; }
    // update() on every camera, current or not, in order.
    void updateAll();
    // The camera after the one whose id is the current camera's; after the last, the first.
    void next();
    // Makes camera current when it is one of the set's.
    void select(Camera* camera);
    const std::vector<Camera*>& cameras() const { return cameras_; }

  private:
    std::vector<Camera*> cameras_;
    Camera* current_ = nullptr;
};
