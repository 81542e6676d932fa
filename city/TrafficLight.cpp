#include "city/TrafficLight.h"

TrafficLight::TrafficLight(int32_t state)
    : WorldObject(KindTrafficLight), remainingMs_(durationOf(state)), state_(state) {}

int32_t TrafficLight::durationOf(int32_t state) {
    switch (state) {
    case Red:
        return redMs;
    case Green:
        return greenMs;
    default:
        return amberMs;
    }
}

void TrafficLight::tick(int32_t frameMs) {
    remainingMs_ -= frameMs;
    if (remainingMs_ > 0)
        return;
    // Red lasts as long as green and amber together, which keeps lights started red and
    // green in opposite phase.
    switch (state_) {
    case Red:
        state_ = Green;
        break;
    case Green:
        state_ = Amber;
        break;
    default:
        state_ = Red;
        break;
    }
    remainingMs_ = durationOf(state_);
}
