// The graphics window or full screen: the start-up question, the toolkit's window or game
// mode, and the orderly exit that leaves it.
#pragma once

#include <functional>

#include "app/QuestionBox.h"
#include "app/StartOptions.h"

class Log;
class ScreenQuestion;
struct SceneState;

// Asks the question in the window: the toolkit's callbacks must reach it meanwhile.
using WindowAsker = std::function<QuestionBox::Answer(ScreenQuestion&)>;

// Opens the window, or full screen as the command line chose or the question answered
// (Ask), and records which in scene.fullScreen. With askInWindow, a person at a terminal
// is asked in the window and on the console at once; without it, on the console only.
void setUpWindow(SceneState& scene, StartOptions::Screen screen = StartOptions::Screen::Ask,
                 const WindowAsker& askInWindow = {});
void askFullScreen(SceneState& scene, StartOptions::Screen screen = StartOptions::Screen::Ask);
// Leaves full screen, closes the log, prints the credits and exits with status 0.
[[noreturn]] void quit(SceneState& scene);
// The end of quit without the toolkit: closes the log and prints the credits.
void finishRun(Log& log);
