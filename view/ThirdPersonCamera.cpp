/*
 * Derives the eye and the point it looks at from a vehicle's position and heading. Dragging, keys
 * and retargeting change only the two factors or the target, and update turns these into a view,
 * so such a change shows after the next update; the constructor and reset call it themselves. The
 * target may be null, in which case the view stays as it was.
 */
#include "view/ThirdPersonCamera.h"

#include "traffic/Vehicle.h"
#include "traffic/VehicleList.h"

ThirdPersonCamera::ThirdPersonCamera(int id, const char* name, Vehicle* vehicle)
    : Camera(id, name), target_(vehicle) {
    update();
}

void ThirdPersonCamera::update() {
    if (target_ == nullptr)
        return;
    const Vec3 p = target_->position();
    const float a = target_->heading();
    centre_ = {p.x, p.y + lookHeight, p.z};
    position_ = {p.x, centre_.y + heightUnit * heightFactor_, p.z};

    // The eye runs along the square |dx| + |dz| = L as the heading turns, staying on the
    // vehicle's +z side after its drawing rotation, which is behind it.
    const float l = cellSize * distanceFactor_;
    // With L as the distance, heading 0 puts the eye at +L on z, 45 at +L/2 on both x and z, and
    // 90 at +L on x. Neighbouring branches agree where they meet. A heading outside 0 to 360
    // matches no branch and leaves the eye straight above the centre.
    if (a >= 0.0f && a <= 90.0f) {
        const float t = a * inverseQuarterTurn;
        position_.x += l * t;
        position_.z += l * (1.0f - t);
    } else if (a > 90.0f && a <= 180.0f) {
        const float t = (a - 90.0f) * inverseQuarterTurn;
        position_.x += l * (1.0f - t);
        position_.z -= l * t;
    } else if (a > 180.0f && a <= 270.0f) {
        const float t = (a - 180.0f) * inverseQuarterTurn;
        position_.x -= l * t;
        position_.z -= l * (1.0f - t);
    } else if (a > 270.0f && a <= 360.0f) {
        const float t = (a - 270.0f) * inverseQuarterTurn;
        position_.x -= l * (1.0f - t);
        position_.z += l * t;
    }
}

void ThirdPersonCamera::drag(int, int y, int, int lastY, float scale) {
    if (y == lastY)
        return;
    // Dragging towards smaller y moves the eye away: from 300 to 250 at scale 100 adds 0.5. The
    // scale must not be zero.
    distanceFactor_ += static_cast<float>(lastY - y) / scale;
    if (distanceFactor_ < minDistanceFactor)
        distanceFactor_ = minDistanceFactor;
    else if (distanceFactor_ > maxDistanceFactor)
        distanceFactor_ = maxDistanceFactor;
}

void ThirdPersonCamera::special(int key, float step) {
    switch (key) {
    case KeyUp:
        heightFactor_ += step * heightStep;
        if (heightFactor_ > maxHeightFactor)
            heightFactor_ = maxHeightFactor;
        break;
    case KeyDown:
        heightFactor_ -= step * heightStep;
        if (heightFactor_ < 0.0f)
            heightFactor_ = 0.0f;
        break;
    case KeyRight:
        if (target_ != nullptr && target_->nextVehicle() != nullptr)
            target_ = target_->nextVehicle();
        break;
    default:
        break;
    }
}

void ThirdPersonCamera::retarget(Vehicle* head) {
    if (target_ == nullptr)
        target_ = head;
}

void ThirdPersonCamera::watch(VehicleList& list) {
    // The list must have unlinked the vehicle before notifying, or removing the head would select
    // it again.
    list.addRemovalListener([this, &list](const Vehicle* removed) {
        if (removed == target_)
            target_ = list.head();
    });
}

void ThirdPersonCamera::reset() {
    distanceFactor_ = 1.0f;
    heightFactor_ = 1.0f;
    update();
}
