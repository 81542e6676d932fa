#include "app/Input.h"

#include <GL/freeglut.h>

#include "app/MouseState.h"
#include "app/SceneState.h"

namespace {

void setSmoothing(bool on) {
    for (GLenum capability : {GL_POINT_SMOOTH, GL_LINE_SMOOTH, GL_POLYGON_SMOOTH, GL_BLEND}) {
        if (on)
            glEnable(capability);
        else
            glDisable(capability);
    }
}

} // namespace

void onKeyboard(unsigned char key, int, int) {
    switch (key) {
    case 'a':
        scene.antialiasing = !scene.antialiasing;
        setSmoothing(scene.antialiasing);
        break;
    case 'f':
        scene.showFps = !scene.showFps;
        break;
    case 'h':
        scene.showInfo = false;
        scene.showHelp = !scene.showHelp;
        break;
    case 'i':
        scene.showHelp = false;
        scene.showInfo = !scene.showInfo;
        break;
    case 'm':
        scene.polygonMode = scene.polygonMode == GL_FILL ? GL_LINE : GL_FILL;
        glPolygonMode(GL_FRONT_AND_BACK, scene.polygonMode);
        break;
    case 'p':
        scene.paused = !scene.paused;
        break;
    default:
        break;
    }
}

void onSpecialKey(int, int, int) {}

void onMouseButton(int button, int state, int x, int y) {
    MouseState& mouse = *scene.mouse;
    if (button == GLUT_LEFT_BUTTON) {
        if (state == GLUT_DOWN)
            mouse.leftDown = true;
        else if (state == GLUT_UP)
            mouse.leftDown = false;
    }
    mouse.x = x;
    mouse.y = y;
}

void onMouseMotion(int x, int y) {
    MouseState& mouse = *scene.mouse;
    if (!mouse.leftDown)
        return;
    mouse.x = x;
    mouse.y = y;
    glutPostRedisplay();
}
