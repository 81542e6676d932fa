#include "app/Input.h"

#include <GL/freeglut.h>

#include "app/FrameTimer.h"
#include "app/KeyBindings.h"
#include "app/MouseState.h"
#include "app/SceneState.h"
#include "view/Camera.h"
#include "view/CameraSet.h"

namespace {
// Camera steps grow with the last frame's duration, so a held key moves a camera at about
// the same speed whatever the frame rate.
constexpr float frameMsPerExtraStep = 75.0f;
constexpr float dragScale = 100.0f;

Camera& currentCamera(const SceneState& scene) {
    return *scene.cameraSet->current();
}
} // namespace

void pressKey(SceneState& scene, unsigned char key) {
    const float step = 1.0f + static_cast<float>(scene.timer->frameMs()) / frameMsPerExtraStep;
    if (const KeyBinding* binding = bindingOfKey(key))
        binding->act(scene, key, step);
}

void pressSpecialKey(SceneState& scene, int key) {
    const double step = 1.0 + scene.timer->frameMs() * (1.0 / frameMsPerExtraStep);
    if (const KeyBinding* binding = bindingOfSpecialKey(key))
        binding->act(scene, key, static_cast<float>(step));
    // Every special key also reaches the camera, which ignores those it has no use for.
    currentCamera(scene).special(key, static_cast<float>(step));
}

void pressMouseButton(SceneState& scene, int button, int state, int x, int y) {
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

bool moveMouse(SceneState& scene, int x, int y) {
    MouseState& mouse = *scene.mouse;
    if (!mouse.leftDown)
        return false;
    currentCamera(scene).drag(x, y, mouse.x, mouse.y, dragScale);
    mouse.x = x;
    mouse.y = y;
    return true;
}
