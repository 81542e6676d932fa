// How the world is drawn, as the keys set it: black outlines on the solids, filled faces
// or lines only, smoothed edges, the vehicles' colours. One value, owned by the
// application and passed to every drawer.
#pragma once

#include "view/VehicleColouring.h"

struct DisplayOptions {
    bool outlines = true;      // buildings, vehicles and traffic lights alike
    bool filled = true;        // polygon mode: filled faces, or their edges as lines
    bool antialiasing = false; // smoothed points, lines and polygons, blended
    VehicleColouring::Mode vehicleColours = VehicleColouring::Standard;

    // Outlines stand on filled faces only: in line mode the edges are the drawing.
    bool outlinesDrawn() const { return outlines && filled; }
};
