#include "app/Input.h"

#include <GL/freeglut.h>

#include "app/FrameTimer.h"
#include "app/MouseState.h"
#include "app/SceneState.h"
#include "app/Window.h"
#include "view/BuildingDrawer.h"
#include "view/Camera.h"
#include "view/CameraSet.h"
#include "view/TrafficLightDrawer.h"
#include "view/VehicleDrawer.h"

namespace {
// Camera steps grow with the last frame's duration, so a held key moves a camera at about
// the same speed whatever the frame rate.
constexpr float frameMsPerExtraStep = 75.0f;
constexpr float dragScale = 100.0f;

constexpr unsigned char escapeKey = 27;
constexpr int screenshotKey = GLUT_KEY_F12;

void setSmoothing(bool on) {
    for (GLenum capability : {GL_POINT_SMOOTH, GL_LINE_SMOOTH, GL_POLYGON_SMOOTH, GL_BLEND}) {
        if (on)
            glEnable(capability);
        else
            glDisable(capability);
    }
}

Camera& currentCamera() {
    return *scene.cameraSet->current();
}
} // namespace

void onKeyboard(unsigned char key, int, int) {
    scene.notice.dismiss();
    const float step = 1.0f + static_cast<float>(scene.timer->frameMs()) / frameMsPerExtraStep;
    switch (key) {
    case escapeKey:
        quit();
    case '+':
    case '=':
        scene.vehicles.addVehicle(*scene.city, scene.elapsedMs);
        break;
    case '-':
        scene.vehicles.removeVehicle(*scene.city);
        break;
    case 'a':
        scene.antialiasing = !scene.antialiasing;
        setSmoothing(scene.antialiasing);
        break;
    case 'c':
        scene.cameraSet->next();
        break;
    case 'd':
        currentCamera().strafe(step);
        break;
    case 'f':
        scene.showFps = !scene.showFps;
        break;
    case 'g':
        scene.showStats = !scene.showStats;
        break;
    case 'h':
        scene.showInfo = false;
        scene.showHelp = !scene.showHelp;
        break;
    case 'i':
        scene.showHelp = false;
        scene.showInfo = !scene.showInfo;
        break;
    case 'j':
        scene.clock.slower();
        break;
    case 'l':
        scene.clock.faster();
        break;
    case 'm':
        scene.polygonMode = scene.polygonMode == GL_FILL ? GL_LINE : GL_FILL;
        glPolygonMode(GL_FRONT_AND_BACK, scene.polygonMode);
        break;
    case 'n':
        scene.clock.stepOnce(scene.paused);
        break;
    case 'p':
        scene.paused = !scene.paused;
        break;
    case 'q':
        currentCamera().strafe(-step);
        break;
    case 's':
        currentCamera().forward(-step);
        break;
    case 't':
        BuildingDrawer::showOutlines = !BuildingDrawer::showOutlines;
        VehicleDrawer::showOutlines = !VehicleDrawer::showOutlines;
        TrafficLightDrawer::showOutlines = !TrafficLightDrawer::showOutlines;
        break;
    case 'z':
        currentCamera().forward(step);
        break;
    default:
        break;
    }
}

void onSpecialKey(int key, int, int) {
    scene.notice.dismiss();
    if (key == screenshotKey)
        scene.screenshotWanted = true;
    const double step = 1.0 + scene.timer->frameMs() * (1.0 / frameMsPerExtraStep);
    currentCamera().special(key, static_cast<float>(step));
}

void onMouseButton(int button, int state, int x, int y) {
    scene.notice.dismiss();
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
    currentCamera().drag(x, y, mouse.x, mouse.y, dragScale);
    mouse.x = x;
    mouse.y = y;
    glutPostRedisplay();
}
