#include "app/Input.h"

#include <cstdlib>

#include <GL/freeglut.h>

#include "app/FrameTimer.h"
#include "app/KeyBindings.h"
#include "app/MouseState.h"
#include "app/SceneState.h"
#include "app/WorldFrame.h"
#include "city/City.h"
#include "view/Camera.h"
#include "view/CameraSet.h"
#include "view/FrameView.h"
#include "view/ScenePicker.h"

namespace {
// Camera steps grow with the last frame's duration, so a held key moves a camera at about
// the same speed whatever the frame rate.
constexpr float frameMsPerExtraStep = 75.0f;
constexpr float dragScale = 100.0f;
// The free camera turns by a pixel over this many radians: 25 degrees per 100 pixels, a
// rate to aim with (100 px / 25 deg in radians).
constexpr float freeTurnScale = 100.0f / (25.0f * 3.14159265f / 180.0f);
// A press that moves the pointer less than this, in pixels either way, is a click.
constexpr int clickSlack = 3;
constexpr int wheelUp = 3;
constexpr int wheelDown = 4;

// The click's pick, with the view the frame is drawn from.
void selectAt(SceneState& scene, int x, int y) {
    const FrameView view = frameView(scene);
    PickRay ray;
    if (!ScenePicker::rayThrough(view.view.data(), view.projection.data(), scene.windowWidth,
                                 scene.windowHeight, x, y, ray))
        return;
    scene.clicked.select(ScenePicker::pick(ray, *scene.city, scene.vehicles));
}

Camera& currentCamera(const SceneState& scene) {
    return *scene.cameraSet->current();
}
} // namespace

void pressKey(SceneState& scene, unsigned char key) {
    scene.notice.dismiss();
    const float step = 1.0f + static_cast<float>(scene.timer->frameMs()) / frameMsPerExtraStep;
    if (const KeyBinding* binding = bindingOfKey(key))
        binding->act(scene, key, step);
}

void pressSpecialKey(SceneState& scene, int key) {
    scene.notice.dismiss();
    const double step = 1.0 + scene.timer->frameMs() * (1.0 / frameMsPerExtraStep);
    if (const KeyBinding* binding = bindingOfSpecialKey(key))
        binding->act(scene, key, static_cast<float>(step));
    // Every special key also reaches the camera, which ignores those it has no use for.
    currentCamera(scene).special(key, static_cast<float>(step));
}

void pressMouseButton(SceneState& scene, int button, int state, int x, int y) {
    scene.notice.dismiss();
    MouseState& mouse = *scene.mouse;
    // The toolkit reports the wheel's turns as presses of buttons 3 (up) and 4 (down).
    if ((button == wheelUp || button == wheelDown) && state == GLUT_DOWN)
        currentCamera(scene).zoom(button == wheelUp ? 1.0f : -1.0f);
    if (button == GLUT_LEFT_BUTTON) {
        if (state == GLUT_DOWN) {
            mouse.leftDown = true;
            mouse.downX = x;
            mouse.downY = y;
            mouse.dragged = false;
        } else if (state == GLUT_UP) {
            mouse.leftDown = false;
            if (!mouse.dragged)
                selectAt(scene, x, y);
        }
    }
    mouse.x = x;
    mouse.y = y;
}

bool moveMouse(SceneState& scene, int x, int y) {
    MouseState& mouse = *scene.mouse;
    if (!mouse.leftDown)
        return false;
    if (std::abs(x - mouse.downX) > clickSlack || std::abs(y - mouse.downY) > clickSlack)
        mouse.dragged = true;
    Camera& camera = currentCamera(scene);
    camera.drag(x, y, mouse.x, mouse.y,
                camera.kind() == KindFreeCamera ? freeTurnScale : dragScale);
    mouse.x = x;
    mouse.y = y;
    return true;
}
