// The window's notice while the console asks for the city.
#pragma once

// Clears the window of width by height pixels, writes "Choose the city in the console"
// in its middle and shows it.
void drawConsoleNotice(int width, int height);
