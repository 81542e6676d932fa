// What one frame drew, filled by the drawers and read by the overlay: a frame starts
// from zero counts, so nothing carries over to the next one.
#pragma once

#include <cstdint>

struct DrawCounters {
    int32_t buildings = 0; // buildings not culled
    int32_t vehicles = 0;  // vehicles not culled
};
