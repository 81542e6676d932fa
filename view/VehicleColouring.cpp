#include "view/VehicleColouring.h"

#include "city/Grid.h"
#include "traffic/Vehicle.h"
#include "view/VehicleShape.h"

namespace {
constexpr float msPerSecond = 1000.0f;
// A vehicle that moves covers its step, speed * stepFactor cells, at every update.
constexpr float cruiseCellsPerSecond =
    Vehicle::startSpeed * Vehicle::stepFactor * msPerSecond / VehicleColouring::stepMs;

constexpr VehicleColour red = {0.85f, 0.1f, 0.1f};
constexpr VehicleColour yellow = {0.95f, 0.85f, 0.1f};
constexpr VehicleColour green = {0.1f, 0.8f, 0.2f};
constexpr VehicleColour blue = {0.2f, 0.45f, 1.0f};

// Slow is red and free-flowing green, as simulators' views show speed; a long wait goes
// from blue through yellow at five seconds (when the junction rules start to favour the
// vehicle) to red at 45 (when the last resort moves it).
constexpr VehicleColouring::Stop speedStops[VehicleColouring::stopCount] = {
    {0.0f, red, "stopped"},
    {cruiseCellsPerSecond * 0.5f, yellow, "half speed"},
    {cruiseCellsPerSecond, green, "free (1.5 cells/s)"},
};
constexpr VehicleColouring::Stop waitingStops[VehicleColouring::stopCount] = {
    {0.0f, blue, "moving"},
    {5.0f, yellow, "5 s still"},
    {45.0f, red, "45 s still"},
};

VehicleColour mix(const VehicleColour& a, const VehicleColour& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
} // namespace

const char* VehicleColouring::title(Mode mode) {
    switch (mode) {
    case BySpeed:
        return "Vehicle colour : speed";
    case ByWaiting:
        return "Vehicle colour : time standing";
    default:
        return nullptr;
    }
}

const VehicleColouring::Stop* VehicleColouring::stops(Mode mode) {
    switch (mode) {
    case BySpeed:
        return speedStops;
    case ByWaiting:
        return waitingStops;
    default:
        return nullptr;
    }
}

VehicleColour VehicleColouring::onRamp(Mode mode, float value) {
    const Stop* ramp = stops(mode);
    if (!ramp) {
        const float* body = VehicleShape::bodyColour;
        return {body[0], body[1], body[2]};
    }
    if (value <= ramp[0].value)
        return ramp[0].colour;
    for (int i = 1; i < stopCount; ++i) {
        if (value < ramp[i].value) {
            const float t = (value - ramp[i - 1].value) / (ramp[i].value - ramp[i - 1].value);
            return mix(ramp[i - 1].colour, ramp[i].colour, t);
        }
    }
    return ramp[stopCount - 1].colour;
}

float VehicleColouring::valueOf(const Vehicle& vehicle, Mode mode) {
    const int32_t still = vehicle.stillUpdates();
    switch (mode) {
    case BySpeed:
        return still > 0 ? 0.0f : vehicle.speed() * Vehicle::stepFactor * msPerSecond / stepMs;
    case ByWaiting:
        return static_cast<float>(still) * stepMs / msPerSecond;
    default:
        return 0.0f;
    }
}
