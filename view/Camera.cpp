/*
 * Holds an eye, a centre and an up vector and turns them into a view matrix on request. The
 * movement slots are empty here, and moveByArrow reaches a derived camera's own strafe and forward
 * through virtual calls.
 */
#include "view/Camera.h"

Camera::Camera(int id, const char* name) : SceneObject(id, name) {}

// A fixed camera keeps the view start-up gave it: every movement is ignored.
void Camera::strafe(float) {}
void Camera::forward(float) {}
void Camera::drag(int, int, int, int, float) {}
void Camera::special(int, float) {}
void Camera::update() {}

void Camera::set(float eyeX, float eyeY, float eyeZ, float centreX, float centreY, float centreZ,
                 float upX, float upY, float upZ) {
    position_ = {eyeX, eyeY, eyeZ};
    centre_ = {centreX, centreY, centreZ};
    up_ = {upX, upY, upZ};
}

Matrix4 Camera::viewMatrix() const {
    return Matrix4::lookAt(position_, centre_, up_);
}

void Camera::moveByArrow(int key, float step) {
    switch (key) {
    case KeyLeft:
        strafe(-step);
        break;
    case KeyUp:
        forward(step);
        break;
    case KeyRight:
        strafe(step);
        break;
    case KeyDown:
        forward(-step);
        break;
    default:
        break;
    }
}

void Camera::zoom(float) {}

void Camera::keepHome() {
    homeEye_ = position_;
    homeCentre_ = centre_;
    homeUp_ = up_;
}

// Until keepHome has run, this gives the home fields' defaults: eye (0, 0, 0), centre (0, 1, 0.5),
// up (0, 0, 1).
void Camera::reset() {
    position_ = homeEye_;
    centre_ = homeCentre_;
    up_ = homeUp_;
}
