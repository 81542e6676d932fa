// A camera that flies along its view, strafes horizontally and looks around under mouse
// drags, keeping its own pitch.
#pragma once

#include "view/Camera.h"

class FreeCamera final : public Camera {
  public:
    static constexpr float pitchLimit = 1.4f; // radians above or below the horizon
    static constexpr float zoomStep = 6.0f;   // world units along the view per wheel notch

    FreeCamera(int id, const char* name);

    void strafe(float step) override;
    void forward(float step) override;
    void drag(int x, int y, int lastX, int lastY, float scale) override;
    void special(int key, float step) override;

    void zoom(float notches) override;
    // Back to the kept view, with the pitch that view has.
    void reset() override;
    // From now on the eye stays inside the box from low to high (world coordinates): a
    // move that would leave it stops at its wall, the view direction kept.
    void setBounds(const Vec3& low, const Vec3& high);
    // Turns the view about axis (unit length) through the eye; angle in radians.
    void rotateView(float angle, float axisX, float axisY, float axisZ);

    // The sum of the vertical drags, in radians, within the limits; starts level.
    float pitch() const { return pitch_; }

  protected:
    MarkerColour markerColour() const override { return {1.0f, 1.0f, 1.0f}; }

  private:
    void keepInside();

    float pitch_ = 0.0f;
    bool bounded_ = false;
    Vec3 low_, high_;
};
