// The statistics panel of the overlay: the traffic's figures over the last simulated
// second, the vehicle the third-person camera follows, and a line plot of mean speed and
// share stopped over the last minute. It stands in the lower-right part of the window,
// clear of the other overlay items, and is drawn between the overlay's begin and end.
#pragma once

#include <vector>

#include "app/OverlayLine.h"
#include "traffic/StopReason.h"

class Overlay;
class TrafficSeries;

// The followed vehicle as the panel names it.
struct FollowedVehicle {
    int number = 0;     // in the order the vehicles present were made, from 1
    double speed = 0.0; // cells per second over the last frame
    bool stopped = false;
    StopReason reason = Behind; // when stopped
    bool selected = false;      // clicked, rather than followed by the third-person camera
};

class StatsPanel {
  public:
    static constexpr int width = 264; // 33 characters of the 8-pixel font
    static constexpr int fromRight = 5;
    static constexpr int bottom = 75; // above the help block's credits
    static constexpr int lineSpacing = 15;
    static constexpr int plotHeight = 60;
    static constexpr int plotGap = 8; // between the last text line and the plot
    // The speed axis reaches at least a vehicle's free speed at the 30 fps cap, 0.3 units
    // per frame: 1.5 cells per second.
    static constexpr double minSpeedScale = 1.5;

    // The text lines for a window of width w; followed is null when the camera follows no
    // vehicle.
    static std::vector<OverlayLine> lines(int w, const TrafficSeries& series,
                                          const FollowedVehicle* followed);
    // The plot's frame, from its lower-left corner, in window pixels.
    static int plotLeft(int w) { return w - fromRight - width; }
    static constexpr int plotBottom = bottom;
    // The speed that the top of the plot stands for.
    static double speedScale(const TrafficSeries& series);

    void draw(Overlay& overlay, int w, const TrafficSeries& series,
              const FollowedVehicle* followed) const;
};
