#include "app/FrameTimer.h"

#include <chrono>
#include <thread>
#include <utility>

#include <GL/freeglut.h>

namespace {

// Frames per second for a frame of diffMs milliseconds, computed and truncated the way the
// displayed rate is.
int32_t rateFor(int32_t diffMs) {
    return static_cast<int32_t>(1.0 / diffMs * 1000.0);
}

// The shortest frame, in whole milliseconds, whose rate is at most maxFps.
int32_t shortestFrameMs(int32_t maxFps) {
    int32_t ms = 1;
    while (rateFor(ms) > maxFps)
        ++ms;
    return ms;
}

} // namespace

FrameTimer::FrameTimer()
    : FrameTimer([] { return static_cast<int32_t>(glutGet(GLUT_ELAPSED_TIME)); },
                 [](int32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }) {}

FrameTimer::FrameTimer(Clock clock, Sleep sleep)
    : clock_(std::move(clock)), sleep_(std::move(sleep)), startMs_(clock_()),
      lastTickMs_(startMs_) {}

int32_t FrameTimer::tick(uint8_t maxFps) {
    const int32_t cap = maxFps == 0 ? 1 : maxFps;
    const int32_t shortestMs = shortestFrameMs(cap);
    for (;;) {
        const int32_t now = clock_();
        // Wrapping difference, so that a clock that passes INT32_MAX still measures frames.
        const int32_t diffMs =
            static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(lastTickMs_));
        // No time at all (or a clock that went back) is faster than any cap.
        if (diffMs > 0) {
            fps_ = rateFor(diffMs);
            if (fps_ <= cap) {
                frameMs_ = diffMs;
                lastTickMs_ = now;
                return fps_;
            }
        }
        // Sleep up to the first millisecond that can satisfy the cap, then look again.
        sleep_(diffMs > 0 ? shortestMs - diffMs : shortestMs);
    }
}
