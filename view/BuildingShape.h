// The shape of a building as it is drawn: the order and winding of its six faces, its
// twelve outline edges, the colours of its types and where the outline puts a corner.
#pragma once

#include <cstdint>

#include "city/Building.h"
#include "city/Vec3.h"
#include "city/Zone.h"
#include "view/BuildingDrawer.h"

namespace BuildingShape {
struct Face {
    float normal[3];
    int corners[4];
};

// Wound clockwise seen from outside, so that under front-face culling the top and the
// sides show from outside; the bottom shows only from inside.
constexpr Face faces[6] = {
    {{0, -1, 0}, {0, 1, 2, 3}}, // bottom
    {{0, 1, 0}, {4, 5, 6, 7}},  // top
    {{0, 0, -1}, {0, 1, 5, 4}}, // side at z = inset
    {{1, 0, 0}, {1, 2, 6, 5}},  // side at x = W - inset
    {{0, 0, 1}, {2, 3, 7, 6}},  // side at z = D - inset
    {{-1, 0, 0}, {3, 0, 4, 7}}, // side at x = inset
};

constexpr int edges[12][2] = {
    {0, 1}, {1, 2}, {2, 3}, {3, 0}, // bottom
    {4, 5}, {5, 6}, {6, 7}, {7, 4}, // top
    {1, 5}, {2, 6}, {3, 7}, {0, 4}, // uprights
};

constexpr float outlineWidth = 1.0f;
constexpr float outlineBaseHeight = Building::baseHeight + BuildingDrawer::outlineOffset;

// False for types without a colour of their own: their faces take the current colour.
inline bool colourOf(int32_t type, float rgb[3]) {
    switch (static_cast<ZoneType>(type)) {
    case ZoneType::Zone1:
        rgb[0] = 0.05f, rgb[1] = 0.75f, rgb[2] = 0.05f;
        return true;
    case ZoneType::Zone2:
        rgb[0] = 0.05f, rgb[1] = 0.05f, rgb[2] = 0.75f;
        return true;
    case ZoneType::Zone3:
        rgb[0] = 0.75f, rgb[1] = 0.75f, rgb[2] = 0.05f;
        return true;
    default:
        return false;
    }
}

// Corners on the x = inset side, and on the z = inset side, by index.
constexpr bool onNearX[8] = {true, false, false, true, true, false, false, true};
constexpr bool onNearZ[8] = {true, true, false, false, true, true, false, false};

// The corner moved outwards from the box along x and z; bottom corners also raised.
inline Vec3 outlineVertex(const Vec3* corners, int index) {
    const Vec3& c = corners[index];
    const float offset = BuildingDrawer::outlineOffset;
    const float dx = onNearX[index] ? -offset : offset;
    const float dz = onNearZ[index] ? -offset : offset;
    const bool bottom = index < 4;
    return {c.x + dx, bottom ? outlineBaseHeight : c.y, c.z + dz};
}
} // namespace BuildingShape
