// What the keyboard and the mouse do to the scene: the keys through their binding table,
// the special keys and the left-button drags through the current camera.
#pragma once

struct SceneState;

void pressKey(SceneState& scene, unsigned char key);
void pressSpecialKey(SceneState& scene, int key);
void pressMouseButton(SceneState& scene, int button, int state, int x, int y);
// Returns true when the drag moved the camera, so that the window is drawn again.
bool moveMouse(SceneState& scene, int x, int y);
