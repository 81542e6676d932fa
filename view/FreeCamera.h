// A camera that flies along its view, strafes horizontally and looks around under mouse
// drags, keeping its own pitch.
#pragma once

#include "view/Camera.h"

class FreeCamera final : public Camera {
  public:
    static constexpr float pitchLimit = 1.4f; // radians above or below the horizon

    FreeCamera(int id, const char* name);

    void strafe(float step) override;
    void forward(float step) override;
    void drag(int x, int y, int lastX, int lastY, float scale) override;
    void special(int key, float step) override;

    // Turns the view about axis (unit length) through the eye; angle in radians.
    void rotateView(float angle, float axisX, float axisY, float axisZ);

    // The sum of the vertical drags, in radians, within the limits; starts level.
    float pitch() const { return pitch_; }

  protected:
    MarkerColour markerColour() const override { return {1.0f, 1.0f, 1.0f}; }

  private:
    float pitch_ = 0.0f;
};
