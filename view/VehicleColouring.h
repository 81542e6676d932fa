// How the vehicles are coloured, as a key cycles it: all in the body colour (the standard
// look, outlined in black), by speed, or by the time each has stood still, on ramps that a
// legend shows, outlined in a shade of their colour. In every mode the rear faces are
// darker than the rest, so that front and back tell apart.
#pragma once

#include <cstdint>

class Vehicle;

struct VehicleColour {
    float r, g, b;
    bool operator==(const VehicleColour& o) const { return r == o.r && g == o.g && b == o.b; }
};

class VehicleColouring {
  public:
    enum Mode { Standard = 0, BySpeed = 1, ByWaiting = 2 };
    static constexpr int modeCount = 3;

    // The share of a face's colour that the rear faces keep.
    static constexpr float rearShade = 0.6f;
    // Away from the standard look (black outlines), the share of the vehicle's colour its
    // outline has: a vehicle far off, drawn by its outline alone, keeps its colour.
    static constexpr float outlineShade = 0.7f;
    // The drawn program's simulation step, in which a vehicle's standing time is counted.
    static constexpr int32_t stepMs = 33;

    // A point of a ramp: the value (cells per second, or seconds standing) and its colour;
    // between two points the colour is mixed linearly, beyond the ends it is the end's.
    struct Stop {
        float value;
        VehicleColour colour;
        const char* label; // the legend's
    };
    static constexpr int stopCount = 3;

    static Mode next(Mode mode) { return static_cast<Mode>((mode + 1) % modeCount); }
    // The legend's title; null for the standard look, which has no legend.
    static const char* title(Mode mode);
    // The ramp's stopCount points, lowest value first; null for the standard look.
    static const Stop* stops(Mode mode);
    // The colour at value on mode's ramp; the body colour for the standard look.
    static VehicleColour onRamp(Mode mode, float value);

    // What mode reads of the vehicle: its speed over its last update in cells per second
    // (0 when that update left it standing), or the seconds it has stood still since it
    // last moved.
    static float valueOf(const Vehicle& vehicle, Mode mode);
    // The colour of the vehicle's faces, the rear ones aside.
    static VehicleColour of(const Vehicle& vehicle, Mode mode) {
        return onRamp(mode, valueOf(vehicle, mode));
    }
    static VehicleColour rear(const VehicleColour& c) {
        return {c.r * rearShade, c.g * rearShade, c.b * rearShade};
    }
    static VehicleColour outline(const VehicleColour& c, Mode mode) {
        if (mode == Standard)
            return {0.0f, 0.0f, 0.0f};
        return {c.r * outlineShade, c.g * outlineShade, c.b * outlineShade};
    }
};
