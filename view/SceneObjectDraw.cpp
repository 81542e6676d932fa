/*
 * Draws the default marker: three coloured lines of length 1 from the object's position, lettered
 * at their tips, leaving the matrix as it was.
 */
#include <GL/freeglut.h>

#include "view/SceneObject.h"

namespace {
constexpr float letterScale = 0.0015f;

void drawLetter(int letter) {
    // glutStrokeCharacter moves the matrix on by the letter's width, so the push and pop undo that
    // as well as the scale.
    glPushMatrix();
    glScalef(letterScale, letterScale, 1.0f);
    glutStrokeCharacter(GLUT_STROKE_MONO_ROMAN, letter);
    glPopMatrix();
}
} // namespace

void SceneObject::draw(const Frustum*) {
    glPushMatrix();
    glTranslatef(position_.x, position_.y, position_.z);

    glBegin(GL_LINES);
    glColor3f(1.0f, 0.0f, 0.0f);
    glVertex3f(1.0f, 0.0f, 0.0f);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glColor3f(0.0f, 1.0f, 0.0f);
    glVertex3f(0.0f, 1.0f, 0.0f);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glColor3f(0.0f, 0.0f, 1.0f);
    glVertex3f(0.0f, 0.0f, 1.0f);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glEnd();

    // Each letter starts at the tip of its line.
    glColor3f(1.0f, 0.0f, 0.0f);
    glTranslatef(1.0f, 0.0f, 0.0f);
    drawLetter('x');
    glColor3f(0.0f, 1.0f, 0.0f);
    // Relative to the previous tip: (1, 0, 0) plus (-1, 1, 0) gives (0, 1, 0).
    glTranslatef(-1.0f, 1.0f, 0.0f);
    drawLetter('y');
    glColor3f(0.0f, 0.0f, 1.0f);
    glTranslatef(0.0f, -1.0f, 1.0f);
    drawLetter('z');

    glPopMatrix();
}
