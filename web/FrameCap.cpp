#include "web/FrameCap.h"

#include <cmath>

FrameCap::FrameCap(int maxFps) : periodMs_(1000.0 / (maxFps > 0 ? maxFps : 1)) {}

bool FrameCap::due(double nowMs) {
    if (!started_) {
        started_ = true;
        nextMs_ = nowMs;
    }
    if (nowMs < nextMs_ - earlyMs)
        return false;
    // On time (or early within the jitter): the grid's time; late by a period or more:
    // the grid starts again from now, and the frame timer sees the real gap.
    const double frameMs = nowMs < nextMs_ + periodMs_ ? nextMs_ : nowMs;
    clockMs_ = static_cast<int32_t>(std::llround(frameMs));
    nextMs_ = frameMs + periodMs_;
    return true;
}
