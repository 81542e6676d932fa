// The mark of the selected vehicle: a yellow frame a little outside its body and cabin
// and a pin standing above it, drawn over everything so that it shows in every view, from
// the nearest to the overview of the largest city.
#pragma once

class Vehicle;

class SelectionMarker {
  public:
    static constexpr float colour[3] = {1.0f, 0.95f, 0.0f};
    static constexpr float margin = 0.15f;    // the frame outside the vehicle's faces
    static constexpr float pinHeight = 12.0f; // two cells above the roof
    static constexpr float lineWidth = 2.0f;

    // In world coordinates, with the frame's viewing transform current; leaves the depth
    // test, texturing and the line width as they were in the program's start-up state.
    static void draw(const Vehicle& vehicle);
};
