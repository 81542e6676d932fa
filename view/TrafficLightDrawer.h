// Draws a traffic light as a post with a housing and three lamps, the lit one in its
// colour, in the current frame (the intersection's drawer places it).
#pragma once

class TrafficLight;
struct DisplayOptions;

class TrafficLightDrawer {
  public:
    // Black wire outlines on the boxes where the options draw outlines.
    static void draw(const TrafficLight& light, const DisplayOptions& options);
};
