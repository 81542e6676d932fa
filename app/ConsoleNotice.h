// What the window shows while the console asks which city to load: one line that sends the
// user to the console, instead of a black window that seems to hang.
#pragma once

// Draws the line once the window is on the screen; the callbacks of the run are set again
// afterwards, so call it after setUpWindow and before the question.
void showConsoleNotice();
