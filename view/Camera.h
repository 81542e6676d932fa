// A viewpoint (eye, point looked at, up vector) that becomes the viewing transformation
// of a frame. The plain camera is the fixed kind: its movement operations do nothing.
#pragma once

#include "view/Matrix4.h"
#include "view/SceneObject.h"

// Special key codes of the windowing toolkit, as special() receives them.
enum CameraKey { KeyLeft = 100, KeyUp = 101, KeyRight = 102, KeyDown = 103 };

class Camera : public SceneObject {
  public:
    Camera(int id, const char* name);

    // Slot 0 draws the camera's marker in the kind's colour.
    void draw(const Frustum* frustum) override;
    // Slots 1 to 5.
    virtual void strafe(float step);
    virtual void forward(float step);
    virtual void drag(int x, int y, int lastX, int lastY, float scale);
    virtual void special(int key, float step);
    virtual void update();
    // The mouse wheel: notches towards the scene (negative: away); only the moving kinds
    // that look over the city zoom.
    virtual void zoom(float notches);
    // Keeps the present view as the one reset() goes back to.
    void keepHome();
    // Back to the view keepHome kept.
    virtual void reset();

    void set(float eyeX, float eyeY, float eyeZ, float centreX, float centreY, float centreZ,
             float upX, float upY, float upZ);
    // The viewing transformation from the eye towards the centre, up upwards.
    Matrix4 viewMatrix() const;
    // The viewing transformation multiplied onto the current matrix (with the marker, in
    // CameraDraw.cpp).
    void apply() const;

    Vec3 eye() const { return position_; }
    Vec3 centre() const { return centre_; }
    Vec3 up() const { return up_; }

  protected:
    struct MarkerColour {
        float r, g, b;
    };
    // The colour of the kind's marker; fixed cameras show red.
    virtual MarkerColour markerColour() const { return {1.0f, 0.0f, 0.0f}; }

    // The arrow mapping of the moving kinds: left and right strafe, up and down go forward
    // and back, through the virtual slots; other keys do nothing.
    void moveByArrow(int key, float step);

    Vec3 centre_{0.0f, 1.0f, 0.5f};
    Vec3 up_{0.0f, 0.0f, 1.0f};
    Vec3 homeEye_{0.0f, 0.0f, 0.0f};
    Vec3 homeCentre_{0.0f, 1.0f, 0.5f};
    Vec3 homeUp_{0.0f, 0.0f, 1.0f};
};
