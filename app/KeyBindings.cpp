/*
 * Ties keys to actions on the scene through one static table, whose rows also carry a descriptive
 * text. The input code finds a row with bindingOfKey or bindingOfSpecialKey and then calls its
 * action with the scene, the key and a step. Most actions only change flags or pass the request to
 * the scene's clock, cameras or vehicles, so their effect shows in a later frame. Rows without an
 * action are text only, and both lookups pass over them.
 */
#include "app/KeyBindings.h"

#include <cstring>

#include <GL/freeglut.h>

#include "app/SceneState.h"
#include "app/Window.h"
#include "city/City.h"
#include "view/Camera.h"
#include "view/CameraSet.h"
#include "view/ThirdPersonCamera.h"

namespace {
// A string, not a character, because the table's keys are searched with strchr.
constexpr const char* escapeKey = "\x1b";

void toggle(bool& flag) {
    flag = !flag;
}

void quitRun(SceneState& scene, int, float) {
    quit(scene);
}
void addVehicle(SceneState& scene, int, float) {
    scene.vehicles.addVehicle(*scene.city, scene.elapsedMs);
}
void removeVehicle(SceneState& scene, int, float) {
    scene.vehicles.removeVehicle(*scene.city);
}
void toggleAntialiasing(SceneState& scene, int, float) {
    toggle(scene.display.antialiasing);
}
void nextCamera(SceneState& scene, int, float) {
    scene.cameraSet->next();
}
// The cases must match the keys of the "qsdz" row: a key added only there would reach the default
// and do nothing. Opposite directions share a method, with the step negated.
void moveCamera(SceneState& scene, int key, float step) {
    Camera& camera = *scene.cameraSet->current();
    switch (key) {
    case 'z':
        camera.forward(step);
        break;
    case 's':
        camera.forward(-step);
        break;
    case 'q':
        camera.strafe(-step);
        break;
    case 'd':
        camera.strafe(step);
        break;
    default:
        break;
    }
}
void toggleFps(SceneState& scene, int, float) {
    toggle(scene.showFps);
}
void toggleStats(SceneState& scene, int, float) {
    toggle(scene.showStats);
}
// The information and help blocks exclude each other.
void toggleHelp(SceneState& scene, int, float) {
    // Cleared before the toggle, so whichever block was open, at most one is open afterwards.
    scene.showInfo = false;
    toggle(scene.showHelp);
}
void toggleInfo(SceneState& scene, int, float) {
    scene.showHelp = false;
    toggle(scene.showInfo);
}
// The row sends only 'j' and 'l', so anything but 'j' means faster.
void changeSpeed(SceneState& scene, int key, float) {
    if (key == 'j')
        scene.clock.slower();
    else
        scene.clock.faster();
}
void togglePolygonMode(SceneState& scene, int, float) {
    toggle(scene.display.filled);
}
void stepOnce(SceneState& scene, int, float) {
    scene.clock.stepOnce(scene.paused);
}
void togglePause(SceneState& scene, int, float) {
    toggle(scene.paused);
}
void toggleOutlines(SceneState& scene, int, float) {
    toggle(scene.display.outlines);
}
void nextColouring(SceneState& scene, int, float) {
    scene.display.vehicleColours = VehicleColouring::next(scene.display.vehicleColours);
}
void askScreenshot(SceneState& scene, int, float) {
    // Only a request: drawFrame saves the picture once the world and overlay are drawn, then
    // clears the flag.
    scene.screenshotWanted = true;
}
void resetCamera(SceneState& scene, int, float) {
    scene.cameraSet->current()->reset();
}
// The third-person camera rides behind the vehicle clicked, and becomes the current one.
void followSelected(SceneState& scene, int, float) {
    // Without a third-person camera or a clicked vehicle, the current camera stays as it is.
    if (!scene.thirdPerson || !scene.clicked.vehicle())
        return;
    scene.thirdPerson->follow(scene.clicked.vehicle());
    scene.cameraSet->select(scene.thirdPerson);
}
} // namespace

// Built on the first call and kept for the whole run, so the lookups can return pointers into it.
// Rows are searched in order, and the first match wins if a key is listed twice.
const std::vector<KeyBinding>& keyBindings() {
    static const std::vector<KeyBinding> bindings = {
        {"i = show/hide informations", "i", 0, toggleInfo},
        {"h = show/hide help", "h", 0, toggleHelp},
        {"p = stop vehicles", "p", 0, togglePause},
        {"n = one step of stopped vehicles", "n", 0, stepOnce},
        {"j,l = halve/double speed", "jl", 0, changeSpeed},
        {"arrows = move or steer current camera", "", 0, nullptr},
        {"mouse drag: turn (Free), closer (others)", "", 0, nullptr},
        {"q,s,d,z = move current camera", "qsdz", 0, moveCamera},
        {"c = change current camera", "c", 0, nextCamera},
        {"r = reset current camera", "r", 0, resetCamera},
        {"wheel: zoom (Iso, Free)", "", 0, nullptr},
        {"+,= = add one vehicle", "+=", 0, addVehicle},
        {"- = del one vehicle", "-", 0, removeVehicle},
        {"t = show/hide black outlines", "t", 0, toggleOutlines},
        {"f = show/hide frames per second", "f", 0, toggleFps},
        {"m = fill or line mode", "m", 0, togglePolygonMode},
        {"a = antialiasing on/off", "a", 0, toggleAntialiasing},
        {"g = show/hide traffic statistics", "g", 0, toggleStats},
        {"o = vehicle colours: usual, speed, standing", "o", 0, nextColouring},
        {"click = inspect a vehicle or a junction", "", 0, nullptr},
        {"v = follow the clicked vehicle", "v", 0, followSelected},
        {"F12 = save a screenshot", "", GLUT_KEY_F12, askScreenshot},
        {"esc = exit", escapeKey, 0, quitRun},
    };
    return bindings;
}

const KeyBinding* bindingOfKey(unsigned char key) {
    // strchr also finds a string's terminating zero, so key 0 would otherwise match the first row
    // with an action and toggle the information block.
    if (key == 0)
        return nullptr;
    for (const KeyBinding& binding : keyBindings()) {
        // One row can serve several keys: '+' and '=' both find "+=". The action receives the key
        // to tell them apart.
        if (binding.act && std::strchr(binding.keys, key))
            return &binding;
    }
    return nullptr;
}

const KeyBinding* bindingOfSpecialKey(int key) {
    for (const KeyBinding& binding : keyBindings()) {
        // A specialKey of 0 marks a row without one, so a code of 0 must not match it.
        if (binding.act && binding.specialKey != 0 && binding.specialKey == key)
            return &binding;
    }
    return nullptr;
}
