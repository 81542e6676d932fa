// Where the overlay's blocks stand in the window and what they say: the frame rate, the
// information or help block with the help image, the statistics panel and the camera line.
#pragma once

#include <cstdint>
#include <vector>

#include "app/OverlayLine.h"

struct DrawCounters;
struct SceneState;

// What the information block reports.
struct InfoFigures {
    const char* cityName;
    int32_t buildingsDrawn;
    int32_t buildingsCreated;
    int32_t vehiclesDrawn;
    int32_t vehicles;
    int32_t elapsedMs;
    const char* speed; // "x1", "x1/8", ...
    bool behind;       // the frames are too slow for the steps the speed asks
};

// The blocks' lines for a window of width w and height h; the information block keeps to
// the left edge.
std::vector<OverlayLine> infoBlockLines(int h, const InfoFigures& figures);
std::vector<OverlayLine> helpBlockLines(int w, int h);

// The overlay part of the frame, from the scene state and what the frame drew, between
// the overlay's begin and end.
void drawOverlay(const SceneState& scene, const DrawCounters& drawn);
