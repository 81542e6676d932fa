// The last pointer position (window coordinates, y downwards) and the left button.
#pragma once

class MouseState {
  public:
    int x = 0;
    int y = 0;
    bool leftDown = false;
    // Where the left button went down, and whether the pointer has moved far enough since
    // for the press to be a drag rather than a click.
    int downX = 0;
    int downY = 0;
    bool dragged = false;
};
