/*
 * Turns frame times into whole steps in integer arithmetic, carrying the remainder in owed_ from
 * one advance to the next. The speed shift scales a frame's time as it is added, so a speed change
 * leaves time already owed as it was. A single step asked for waits in stepPending_ until the next
 * advance uses it up.
 */
#include "app/SimulationClock.h"

namespace {
constexpr int64_t unitsPerMs = 8; // 1 / (the slowest speed)
constexpr int64_t unitsPerStep = SimulationClock::stepMs * unitsPerMs;

int64_t scaled(int32_t frameMs, int shift) {
    const int64_t units = static_cast<int64_t>(frameMs > 0 ? frameMs : 0) * unitsPerMs;
    // Unshifted units are multiples of 8, so a right shift by at most 3 loses nothing.
    return shift >= 0 ? units << shift : units >> -shift;
}
} // namespace

SimulationClock::Frame SimulationClock::advance(int32_t frameMs, bool paused) {
    Frame frame;
    behind_ = false;
    if (!started_) {
        started_ = true;
        frame.steps = 1;
    } else {
        owed_ += scaled(frameMs, shift_);
        const int64_t due = owed_ / unitsPerStep;
        if (due > maxStepsPerFrame) {
            // What cannot be caught up is dropped: the run slows rather than stalls.
            frame.steps = maxStepsPerFrame;
            owed_ = 0;
            behind_ = true;
        } else {
            frame.steps = static_cast<int>(due);
            // At x1 a 50 ms frame adds 400 units: 400 / 264 gives one step and 136 stay owed.
            owed_ -= due * unitsPerStep;
        }
    }
    if (!paused) {
        frame.vehicleSteps = frame.steps;
    } else if (stepPending_) {
        if (frame.steps == 0)
            frame.steps = 1;
        frame.vehicleSteps = 1;
    }
    stepPending_ = false;
    return frame;
}

void SimulationClock::faster() {
    if (shift_ < fastestShift)
        ++shift_;
}

void SimulationClock::slower() {
    if (shift_ > slowestShift)
        --shift_;
}

void SimulationClock::stepOnce(bool paused) {
    stepPending_ = paused;
}

std::string SimulationClock::speedText() const {
    if (shift_ >= 0)
        return "x" + std::to_string(1 << shift_);
    return "x1/" + std::to_string(1 << -shift_);
}
