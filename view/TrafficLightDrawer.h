// Draws a traffic light as a post with a housing and three lamps, the lit one in its
// colour, in the current frame (the intersection's drawer places it).
#pragma once

class TrafficLight;

class TrafficLightDrawer {
  public:
    // Black wire outlines on the boxes; inverted by the t key.
    static bool showOutlines;

    static void draw(const TrafficLight& light);
};
