// Draws an intersection: its cell as road, and each of its lights at the corner on the
// right of the traffic arriving by that light's approach.
#pragma once

class Intersection;
struct DisplayOptions;

class IntersectionDrawer {
  public:
    // In the city's frame.
    static void draw(const Intersection& intersection, const DisplayOptions& options);
};
