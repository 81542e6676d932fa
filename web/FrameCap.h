// Which of the browser's animation frames the program draws, to hold its frame-rate cap
// without sleeping: frames are due on a grid of the cap's period, and the time the frame
// timer reads is the grid's, so that a frame drawn on time measures the period exactly in
// whole milliseconds whatever the browser's own frame rate (60 Hz, 144 Hz, uneven).
#pragma once

#include <cstdint>

class FrameCap {
  public:
    // An animation frame may be drawn this much early, since the browser's frames jitter.
    static constexpr double earlyMs = 4.0;

    explicit FrameCap(int maxFps);

    // Called at every animation frame with the browser's clock: true when this frame is
    // to be drawn. A frame later than one period resets the grid to now.
    bool due(double nowMs);
    // The frame timer's clock: the grid time of the frame last found due, in whole ms.
    int32_t clockMs() const { return clockMs_; }
    double periodMs() const { return periodMs_; }

  private:
    double periodMs_;
    double nextMs_ = 0.0;
    bool started_ = false;
    int32_t clockMs_ = 0;
};
