// A program's window on an X display as a user reaches it, through xdotool: finding the
// window by its title, reading where it stands, and sending it real key and mouse events
// through the X test extension.
#pragma once

#include <string>

struct WindowGeometry {
    int x = 0; // top-left corner on the screen
    int y = 0;
    int width = 0;
    int height = 0;
};

// A mapped window whose title is exactly title, 0 when there is none.
unsigned long findWindow(const std::string& display, const std::string& title);
// Position and size of the window; all zero when they cannot be read.
WindowGeometry windowGeometry(const std::string& display, unsigned long window);
// Gives the window the focus and types keys: xdotool key names separated by spaces
// ("Escape", "plus", "h", "Up").
bool sendKeys(const std::string& display, unsigned long window, const std::string& keys);
// Presses the left button at (x0, y0) of the window, moves in steps to (x1, y1) and
// releases it there.
bool dragPointer(const std::string& display, unsigned long window, int x0, int y0, int x1, int y1,
                 int steps);
// Moves the pointer to (x, y) of the window and clicks button there (1 left, 3 right, 4
// and 5 the wheel's turns up and down), count times.
bool clickPointer(const std::string& display, unsigned long window, int x, int y, int button,
                  int count = 1);
