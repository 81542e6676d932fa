/*
 * Multiplies a camera's view onto the current OpenGL matrix and draws the camera as a marker, a
 * line of sight with a wire sphere at the eye.
 */
#include <GL/freeglut.h>

#include "view/Camera.h"

static_assert(KeyLeft == GLUT_KEY_LEFT && KeyUp == GLUT_KEY_UP && KeyRight == GLUT_KEY_RIGHT &&
                  KeyDown == GLUT_KEY_DOWN,
              "camera keys are the toolkit's special key codes");

namespace {
constexpr double markerRadius = 0.5;
constexpr int markerSlices = 10;
constexpr int markerStacks = 10;
} // namespace

void Camera::apply() const {
    glMultMatrixf(viewMatrix().data());
}

void Camera::draw(const Frustum*) {
    glBindTexture(GL_TEXTURE_2D, 0);
    glPushMatrix();
    const MarkerColour colour = markerColour();
    glColor3f(colour.r, colour.g, colour.b);
    glBegin(GL_LINES);
    glVertex3f(position_.x, position_.y, position_.z);
    glVertex3f(centre_.x, centre_.y, centre_.z);
    glEnd();
    // The line's ends were already in the enclosing coordinates; the sphere is built round the
    // origin, so it alone needs moving.
    glTranslatef(position_.x, position_.y, position_.z);
    glutWireSphere(markerRadius, markerSlices, markerStacks);
    glPopMatrix();
}
