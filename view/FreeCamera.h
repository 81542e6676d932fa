// A camera that flies along its view, strafes horizontally and looks around under mouse
// drags, with one pitch shared by every free camera.
#pragma once

#include "view/Camera.h"

class FreeCamera final : public Camera {
  public:
    static constexpr float pitchLimit = 1.4f; // radians above or below the horizon
    // Class-wide, starts level and is never reset.
    static float pitch;

    FreeCamera(int id, const char* name);

    void strafe(float step) override;
    void forward(float step) override;
    void drag(int x, int y, int lastX, int lastY, float scale) override;
    void special(int key, float step) override;

    // Turns the view about axis (unit length) through the eye; angle in radians.
    void rotateView(float angle, float axisX, float axisY, float axisZ);
};
