// The display callback: one complete frame, in which the simulation advances; and the
// overlay blocks it draws on top of the scene.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/SimulationClock.h"

struct DrawCounters;
struct SceneState;

// drawFrame on the program's scene.
void onDisplay();
// One frame of the scene, in its stages: the clock's steps for the time since the last
// frame, the world (below), the statistics' measure of the steps, the overlay, the
// screenshot when one was asked for. Returns what it drew.
DrawCounters drawFrame(SceneState& scene);
// The frame up to the overlay: the camera, the first step's lights' tick, the city, the
// vehicles where they stand, the first step's move of the vehicles if it moves them, the
// frame's other steps, the sky.
DrawCounters drawWorld(SceneState& scene, const SimulationClock::Frame& steps);

// One line of overlay text; (x, y) is its first character's baseline in window pixels.
struct OverlayLine {
    int x;
    int y;
    std::string text;
};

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

// The overlay part of the frame, from the scene state and what the frame drew: the
// frame-rate line, the information or help block with the help image, the statistics
// panel, and the camera line, between the overlay's begin and end.
void drawOverlay(const SceneState& scene, const DrawCounters& drawn);
