#include "view/IsoCamera.h"

IsoCamera::IsoCamera(int id, const char* name) : Camera(id, name) {}

void IsoCamera::strafe(float step) {
    const Vec3 right = (centre_ - position_).cross(up_).normalised();
    const float amount = panFactor * step;
    position_.x += amount * right.x;
    centre_.x += amount * right.x;
    position_.z += amount * right.z;
    centre_.z += amount * right.z;
}

void IsoCamera::forward(float step) {
    // The horizontal part of the unit view direction, not renormalised: the steeper the
    // view, the slower the pan.
    const Vec3 view = (centre_ - position_).normalised();
    const float amount = panFactor * step;
    position_.x += amount * view.x;
    centre_.x += amount * view.x;
    position_.z += amount * view.z;
    centre_.z += amount * view.z;
}

void IsoCamera::drag(int, int y, int, int lastY, float scale) {
    if (y == lastY)
        return;
    const float distance = static_cast<float>(lastY - y) / scale * dollyFactor;
    const Vec3 move = (centre_ - position_).normalised() * distance;
    position_ = position_ + move;
    centre_ = centre_ + move;
}

void IsoCamera::special(int key, float step) {
    moveByArrow(key, step);
}

void IsoCamera::zoom(float notches) {
    const Vec3 view = (centre_ - position_).normalised();
    if (view.y >= 0.0f || position_.y <= 0.0f)
        return;
    // The distance along the view to the ground, and what the zoom keeps of it.
    const float toGround = -position_.y / view.y;
    const float nearest = nearestGround / -view.y;
    float distance = toGround * zoomShare * notches;
    if (toGround - distance < nearest)
        distance = toGround - nearest;
    const Vec3 move = view * distance;
    position_ = position_ + move;
    centre_ = centre_ + move;
}
