// The last pointer position (window coordinates, y downwards) and the left button.
#pragma once

class MouseState {
  public:
    int x = 0;
    int y = 0;
    bool leftDown = false;
};
