// The isometric overview camera: pans horizontally at twice the step and dollies along
// its unchanging view direction under vertical mouse drags.
#pragma once

#include "view/Camera.h"

class IsoCamera final : public Camera {
  public:
    static constexpr float panFactor = 2.0f;
    static constexpr float dollyFactor = 10.0f; // world units per scaled drag unit

    IsoCamera(int id, const char* name);

    void strafe(float step) override;
    void forward(float step) override;
    void drag(int x, int y, int lastX, int lastY, float scale) override;
    void special(int key, float step) override;
    // Moves along the view by zoomShare of the way to the ground per notch, no nearer to
    // it than nearestGround.
    void zoom(float notches) override;
    static constexpr float zoomShare = 0.15f;
    static constexpr float nearestGround = 6.0f; // one cell

  protected:
    MarkerColour markerColour() const override { return {1.0f, 0.0f, 1.0f}; }
};
