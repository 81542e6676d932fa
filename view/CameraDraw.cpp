#include <GL/freeglut.h>

#include "view/Camera.h"

static_assert(KeyLeft == GLUT_KEY_LEFT && KeyUp == GLUT_KEY_UP && KeyRight == GLUT_KEY_RIGHT &&
                  KeyDown == GLUT_KEY_DOWN,
              "camera keys are the toolkit's special key codes");

namespace {
constexpr double markerRadius = 0.5;
constexpr int markerSlices = 10;
constexpr int markerStacks = 10;

struct MarkerColour {
    float r, g, b;
};

// Indexed by kind code, so every camera class shows its own colour through the one draw.
MarkerColour markerColour(int kind) {
    switch (kind) {
    case KindFreeCamera:
        return {1.0f, 1.0f, 1.0f};
    case KindIsoCamera:
        return {1.0f, 0.0f, 1.0f};
    case KindThirdPersonCamera:
        return {0.4f, 0.9f, 0.2f};
    default:
        return {1.0f, 0.0f, 0.0f};
    }
}
} // namespace

void Camera::apply() const {
    gluLookAt(position_.x, position_.y, position_.z, centre_.x, centre_.y, centre_.z, up_.x, up_.y,
              up_.z);
}

void Camera::draw(const Frustum*) {
    glBindTexture(GL_TEXTURE_2D, 0);
    glPushMatrix();
    const MarkerColour colour = markerColour(kind_);
    glColor3f(colour.r, colour.g, colour.b);
    glBegin(GL_LINES);
    glVertex3f(position_.x, position_.y, position_.z);
    glVertex3f(centre_.x, centre_.y, centre_.z);
    glEnd();
    glTranslatef(position_.x, position_.y, position_.z);
    glutWireSphere(markerRadius, markerSlices, markerStacks);
    glPopMatrix();
}
