/*
 * Keeps cameras as plain pointers, which it does not delete, and tracks the current one.
 */
#include "view/CameraSet.h"

#include "view/Camera.h"

void CameraSet::add(Camera* camera) {
    cameras_.push_back(camera);
    current_ = camera;
}

void CameraSet::updateAll() {
    for (Camera* camera : cameras_)
        camera->update();
}

void CameraSet::select(Camera* camera) {
    for (Camera* c : cameras_)
        if (c == camera)
            current_ = camera;
}

// With three cameras, stepping on from index 2 gives (2 + 1) % 3 = 0. An empty set stays as it is.
void CameraSet::next() {
    if (cameras_.empty() || current_ == nullptr)
        return;
    const size_t count = cameras_.size();
    for (size_t i = 0; i < count; ++i) {
        if (cameras_[i]->id() == current_->id()) {
            current_ = cameras_[(i + 1) % count];
            return;
        }
    }
}
