// How far the simulation advances in a drawn frame: whole steps of the frame time the
// 30 fps cap gives, as many as the wall time since the previous frame asks at the chosen
// speed, so that the traffic keeps pace whatever the frame rate. The steps per frame are
// bounded: a machine that cannot keep up sees the run slow down instead of stalling on
// ever more steps.
#pragma once

#include <cstdint>
#include <string>

class SimulationClock {
  public:
    static constexpr int32_t stepMs = 33; // the shortest frame the frame timer's cap allows
    static constexpr int maxStepsPerFrame = 8;
    // The speed is a power of two, x1/8 to x8.
    static constexpr int slowestShift = -3;
    static constexpr int fastestShift = 3;

    struct Frame {
        int steps = 0;        // light and clock steps to run in this frame
        int vehicleSteps = 0; // of which the first ones also move the vehicles
    };

    // The frame that has just been measured as frameMs long. The first frame makes one
    // step, whatever its length: its time is the start-up's, not the simulation's. While
    // paused the steps go on (lights and time run on) but the vehicles move only for a
    // single step asked for with stepOnce.
    Frame advance(int32_t frameMs, bool paused);

    // Doubles or halves the speed, within x1/8 and x8.
    void faster();
    void slower();
    // While paused, the next frame moves the vehicles by one step (and makes at least
    // that one step); ignored while running.
    void stepOnce(bool paused);

    int speedShift() const { return shift_; }
    // "x1", "x8", "x1/4"
    std::string speedText() const;
    // The last frame was cut to maxStepsPerFrame: the run goes slower than asked.
    bool behind() const { return behind_; }

  private:
    // Wall time owed to the simulation, in eighths of a millisecond at x1 so that every
    // speed is a whole multiple.
    int64_t owed_ = 0;
    int shift_ = 0;
    bool started_ = false;
    bool behind_ = false;
    bool stepPending_ = false;
};
