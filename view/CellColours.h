// The colour each kind of cell is painted in, shared by the straightforward drawing of the
// city and its batches so that both show the same ground.
#pragma once

#include "city/Zone.h"

struct CellColour {
    float r, g, b;
};

// Intersection cells, and cells whose intersection was replaced, show as road.
constexpr CellColour cellColourOf(ZoneType type) {
    switch (type) {
    case ZoneType::Ground:
        return {0.47f, 0.29f, 0.2f};
    case ZoneType::Zone1:
        return {0.05f, 0.75f, 0.05f}; // green
    case ZoneType::Zone2:
        return {0.05f, 0.05f, 0.75f}; // blue
    case ZoneType::Zone3:
        return {0.75f, 0.75f, 0.05f}; // yellow
    default:
        return {0.5f, 0.5f, 0.5f}; // road grey
    }
}
