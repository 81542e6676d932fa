// Caps the frame rate and measures each frame, in whole milliseconds of the toolkit's
// clock.
#pragma once

#include <cstdint>
#include <functional>

class FrameTimer {
  public:
    static constexpr uint8_t frameRateCap = 30;    // the program's frames per second at most
    using Clock = std::function<int32_t()>;        // milliseconds
    using Sleep = std::function<void(int32_t ms)>; // waits about that long

    // The toolkit's clock (GLUT_ELAPSED_TIME) and a real sleep.
    FrameTimer();
    // An injected clock and sleep, for tests.
    FrameTimer(Clock clock, Sleep sleep);

    // Waits until the rate since the previous tick is at most maxFps (0 counts as 1),
    // then records frameMs and fps; returns fps.
    int32_t tick(uint8_t maxFps);
    int32_t frameMs() const { return frameMs_; }
    int32_t fps() const { return fps_; }
    int32_t startMs() const { return startMs_; }

  private:
    Clock clock_;
    Sleep sleep_;
    int32_t startMs_;
    int32_t frameMs_ = 0;
    int32_t fps_ = 0;
    int32_t lastTickMs_;
};
