/*
 * Moves the eye and the centre by equal amounts, so travel keeps the view direction, while drags
 * swing the centre around a fixed eye. strafe and forward finish in keepInside, which does nothing
 * until setBounds has given a box. pitch_ is summed apart from the two points and decides when a
 * drag is refused.
 */
#include "view/FreeCamera.h"

#include <algorithm>
#include <cmath>

FreeCamera::FreeCamera(int id, const char* name) : Camera(id, name) {}

void FreeCamera::strafe(float step) {
    const Vec3 right = (centre_ - position_).cross(up_).normalised();
    position_.x += right.x * step;
    centre_.x += right.x * step;
    position_.z += right.z * step;
    centre_.z += right.z * step;
    keepInside();
}

void FreeCamera::forward(float step) {
    const Vec3 move = (centre_ - position_).normalised() * step;
    position_ = position_ + move;
    centre_ = centre_ + move;
    keepInside();
}

void FreeCamera::drag(int x, int y, int lastX, int lastY, float scale) {
    if (x == lastX && y == lastY)
        return;
    // With scale 100, a drag 50 pixels up the window gives dy = 0.5 radians, which tips the view
    // upwards.
    const float dx = static_cast<float>(lastX - x) / scale;
    const float dy = static_cast<float>(lastY - y) / scale;
    pitch_ += dy;
    // Reaching a limit swallows the whole event, yaw included.
    if (pitch_ > pitchLimit) {
        pitch_ = pitchLimit;
        return;
    }
    if (pitch_ < -pitchLimit) {
        pitch_ = -pitchLimit;
        return;
    }
    // Taken before either turn: the pitch needs the axis square to the current view, and yawing
    // first would leave it stale.
    const Vec3 right = (centre_ - position_).cross(up_).normalised();
    rotateView(dy, right.x, right.y, right.z);
    rotateView(dx, 0.0f, 1.0f, 0.0f);
}

void FreeCamera::special(int key, float step) {
    moveByArrow(key, step);
}

void FreeCamera::rotateView(float angle, float axisX, float axisY, float axisZ) {
    const Vec3 v = centre_ - position_;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;
    const float ax = axisX, ay = axisY, az = axisZ;
    // Rotation matrix for a unit axis; another length would also stretch the view. A quarter turn
    // about (0, 1, 0) takes (0, 0, -1) to (-1, 0, 0), a turn to the left.
    const Vec3 turned{
        (t * ax * ax + c) * v.x + (t * ax * ay - s * az) * v.y + (t * ax * az + s * ay) * v.z,
        (t * ax * ay + s * az) * v.x + (t * ay * ay + c) * v.y + (t * ay * az - s * ax) * v.z,
        (t * ax * az - s * ay) * v.x + (t * ay * az + s * ax) * v.y + (t * az * az + c) * v.z};
    centre_ = position_ + turned;
}

void FreeCamera::zoom(float notches) {
    forward(notches * zoomStep);
}

void FreeCamera::reset() {
    Camera::reset();
    const Vec3 view = (centre_ - position_).normalised();
    // The y of a unit vector is the sine of its pitch. Rounding can push it just past 1, where
    // asin gives NaN, hence the clamp.
    pitch_ = std::asin(std::max(-1.0f, std::min(1.0f, view.y)));
}

void FreeCamera::setBounds(const Vec3& low, const Vec3& high) {
    bounded_ = true;
    low_ = low;
    high_ = high;
    keepInside();
}

void FreeCamera::keepInside() {
    if (!bounded_)
        return;
    const Vec3 inside(std::max(low_.x, std::min(high_.x, position_.x)),
                      std::max(low_.y, std::min(high_.y, position_.y)),
                      std::max(low_.z, std::min(high_.z, position_.z)));
    // The centre goes first, while position_ still holds the old eye. With high_.x = 100, an eye
    // at x 103 and centre at 113 become 100 and 110.
    centre_ = centre_ + (inside - position_);
    position_ = inside;
}
