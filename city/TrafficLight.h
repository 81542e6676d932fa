// A traffic light on one approach of an intersection: cycles red, green, amber on fixed
// durations counted down by the frame time.
#pragma once

#include <cstdint>

#include "city/WorldObject.h"

enum LightState : int32_t {
    Red = 0,
    Green = 1,
    Amber = 2,
};

class TrafficLight final : public WorldObject {
  public:
    static constexpr int32_t redMs = 8500;
    static constexpr int32_t greenMs = 7000;
    static constexpr int32_t amberMs = 1500;

    explicit TrafficLight(int32_t state);

    // At most one change of state per call; the overrun of the old state is dropped.
    void tick(int32_t frameMs);
    int32_t state() const { return state_; }
    int32_t remainingMs() const { return remainingMs_; }

    static int32_t durationOf(int32_t state);

  private:
    int32_t remainingMs_;
    int32_t state_;
};
