// Translucent rectangles drawn under overlay text, so that it reads over any scene; drawn
// between Overlay::begin and Overlay::end, in window pixels with the origin bottom left.
#pragma once

struct BackdropColour {
    float r, g, b, a;
};

class Backdrop {
  public:
    // The HUD's: black at 55 %, which keeps white text at full contrast and the scene
    // behind it readable.
    static constexpr BackdropColour hud = {0.0f, 0.0f, 0.0f, 0.55f};

    // A rectangle from (x, y) of width w and height h, blended by its alpha; blending is
    // off again afterwards, as the overlay keeps it.
    static void fill(int x, int y, int w, int h, const BackdropColour& colour);
};
