// The one shape all vehicles share, in the vehicle's own frame: a low body box with a
// shorter, higher cabin box on it, the quads that fill them and the edges of their outline.
#pragma once

#include "city/Grid.h"
#include "city/Vec3.h"
#include "traffic/Vehicle.h"

namespace VehicleShape {
// The model frame: origin at the centre of the footprint, y up, front towards -z.
constexpr float width = cellSize * 0.25f;     // 1.5 across
constexpr float bodyHeight = cellSize * 0.1f; // 0.6
constexpr float clearance = 0.05f;
constexpr float cabinFront = -0.25f * vehicleLength * (2.0f / 3.0f); // -0.4
constexpr float cabinRear = vehicleLength * 0.4f * 0.875f;           // 0.84
constexpr float cabinTop = bodyHeight * 1.5f;                        // 0.9

// Outline end points sit this far outside the faces so that the lines stay visible.
constexpr float outlineLift = 0.005f;

constexpr float bodyColour[3] = {0.96f, 0.57f, 0.1f};

struct Quad {
    float normal[3];
    int points[4];
};
// Wound so that, with front faces culled, the sides and tops show from outside.
constexpr Quad bodyQuads[] = {
    {{0, -1, 0}, {0, 1, 2, 3}},     {{0, 1, 0}, {4, 5, 6, 7}},     {{0, 0, 1}, {0, 1, 5, 4}},
    {{1, 0, 0}, {1, 2, 6, 5}},      {{0, 0, -1}, {2, 3, 7, 6}},    {{-1, 0, 0}, {3, 0, 4, 7}},
    {{0, 1, 0}, {12, 13, 14, 15}},  {{0, 0, 1}, {8, 9, 13, 12}},   {{1, 0, 0}, {9, 10, 14, 13}},
    {{0, 0, -1}, {10, 11, 15, 14}}, {{-1, 0, 0}, {11, 8, 12, 15}},
};

// The rear faces of the body and of the cabin (indices into bodyQuads), drawn darker.
constexpr bool isRearQuad(int quad) {
    return quad == 4 || quad == 9;
}

// Edge end points; an end marked raised is also lifted off the face below it.
struct Edge {
    int from;
    int to;
    bool raiseFrom;
    bool raiseTo;
};
constexpr Edge outlineEdges[] = {
    // body bottom ring
    {0, 1, true, true},
    {1, 2, true, true},
    {2, 3, true, true},
    {3, 0, true, true},
    // body top ring
    {4, 5, false, false},
    {5, 6, false, false},
    {6, 7, false, false},
    {7, 4, false, false},
    // body uprights
    {1, 5, true, false},
    {2, 6, true, false},
    {3, 7, true, false},
    {0, 4, true, false},
    // cabin bottom ring
    {8, 9, false, false},
    {9, 10, false, false},
    {10, 11, false, false},
    {11, 8, false, false},
    // cabin top ring
    {12, 13, false, false},
    {13, 14, false, false},
    {14, 15, false, false},
    {15, 12, false, false},
    // cabin uprights
    {8, 12, true, false},
    {9, 13, true, false},
    {10, 14, true, false},
    {11, 15, true, false},
};

inline float outward(float value) {
    return value < 0.0f ? -outlineLift : outlineLift;
}

// Where the outline draws a corner: outwards along x and z, raised when asked.
inline Vec3 outlinePoint(const Vec3& p, bool raise) {
    return {p.x + outward(p.x), p.y + (raise ? outlineLift : 0.0f), p.z + outward(p.z)};
}

constexpr float halfWidth = width * 0.5f;
constexpr float front = -vehicleLength * 0.5f;
constexpr float rear = vehicleLength * 0.5f;
// Corners of the body (0..7) and of the cabin on its top (8..15) in the vehicle's frame.
constexpr Vec3 points[16] = {
    {-halfWidth, clearance, front},       {halfWidth, clearance, front},
    {halfWidth, clearance, rear},         {-halfWidth, clearance, rear},
    {-halfWidth, bodyHeight, front},      {halfWidth, bodyHeight, front},
    {halfWidth, bodyHeight, rear},        {-halfWidth, bodyHeight, rear},
    {-halfWidth, bodyHeight, cabinFront}, {halfWidth, bodyHeight, cabinFront},
    {halfWidth, bodyHeight, cabinRear},   {-halfWidth, bodyHeight, cabinRear},
    {-halfWidth, cabinTop, cabinFront},   {halfWidth, cabinTop, cabinFront},
    {halfWidth, cabinTop, cabinRear},     {-halfWidth, cabinTop, cabinRear},
};
} // namespace VehicleShape
