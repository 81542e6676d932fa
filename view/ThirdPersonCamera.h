// A camera that rides behind a vehicle, a little above it, and can be moved on to the
// next vehicle of the list. It points at its vehicle without owning it.
#pragma once

#include "city/Grid.h"
#include "view/Camera.h"

class Vehicle;
class VehicleList;

class ThirdPersonCamera final : public Camera {
  public:
    static constexpr float lookHeight = cellSize * 0.25f;     // centre above the vehicle
    static constexpr float heightUnit = cellSize * 0.25f;     // eye above centre per heightFactor
    static constexpr float inverseQuarterTurn = 0.011111111f; // 1/90 per degree
    static constexpr float minDistanceFactor = 0.5f;
    static constexpr float maxDistanceFactor = 2.0f;
    static constexpr float maxHeightFactor = 2.0f * cellSize;
    static constexpr float heightStep = 0.1f; // heightFactor per unit of key step

    // Follows vehicle at once; a null vehicle leaves the view as constructed.
    ThirdPersonCamera(int id, const char* name, Vehicle* vehicle);

    void drag(int x, int y, int lastX, int lastY, float scale) override;
    void special(int key, float step) override;
    void update() override;
    // Back to the start's distance and height behind the vehicle.
    void reset() override;

    // Follows head while there is no target.
    void retarget(Vehicle* head);
    // Rides behind vehicle from the next update on (one of the watched list's).
    void follow(Vehicle* vehicle) { target_ = vehicle; }
    // From now on, when the list removes the target, the camera follows the list's head
    // before the vehicle is destroyed, so it never reads a removed vehicle. The list must
    // not notify after the camera is gone.
    void watch(VehicleList& list);

    Vehicle* target() const { return target_; }
    float distanceFactor() const { return distanceFactor_; }
    float heightFactor() const { return heightFactor_; }

  protected:
    MarkerColour markerColour() const override { return {0.4f, 0.9f, 0.2f}; }

  private:
    Vehicle* target_;
    float distanceFactor_ = 1.0f;
    float heightFactor_ = 1.0f;
};
