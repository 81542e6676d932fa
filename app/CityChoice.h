// Choosing the city at start: the console menu and the window's picker at the same time,
// in the toolkit's events loop run here until one of them answers. The end of the
// console's input leaves the window to answer; Esc or closing the window ends the run.
#pragma once

#include <memory>
#include <string>

class CityCatalog;
class CityPicker;
class Overlay;
struct SceneState;

class CityChoice {
  public:
    // The window must exist, and the toolkit's callbacks must reach the handlers below
    // while run runs (the application connects them). scene: the window's (full screen or
    // not) and the log, which an end at the picker closes.
    CityChoice(const CityCatalog& catalog, SceneState& scene);
    ~CityChoice();
    CityChoice(const CityChoice&) = delete;
    CityChoice& operator=(const CityChoice&) = delete;

    // The chosen city's name, as the command line would give it. Esc or closing the
    // window ends the run there, as quit does.
    std::string run();

    // What the toolkit's callbacks do while the chooser runs.
    void draw();
    void key(unsigned char key);
    void special(int key);
    void button(int button, int state, int x, int y);
    void pointer(int x, int y);
    // The run ends at the picker: the console's prompt line is ended first.
    [[noreturn]] void end();

  private:
    const CityCatalog& catalog_;
    SceneState& scene_;
    std::unique_ptr<CityPicker> picker_;
    std::unique_ptr<Overlay> overlay_;
};
