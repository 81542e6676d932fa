// Choosing the city at start: the console menu and the window's picker at the same time,
// in the toolkit's events loop run here until one of them answers. The end of the
// console's input leaves the window to answer; Esc or closing the window ends the run.
#pragma once

#include <memory>
#include <string>

class CityCatalog;
class CityPicker;
class Overlay;

class CityChoice {
  public:
    // The window must exist; its callbacks are the chooser's until run returns, and must be
    // set again afterwards.
    // fullScreen: the window is the full screen, which an end at the picker leaves.
    CityChoice(const CityCatalog& catalog, bool fullScreen);
    ~CityChoice();
    CityChoice(const CityChoice&) = delete;
    CityChoice& operator=(const CityChoice&) = delete;

    // The chosen city's name, as the command line would give it. Esc or closing the
    // window ends the run there, as quit does.
    std::string run();

  private:
    const CityCatalog& catalog_;
    bool fullScreen_;
    std::unique_ptr<CityPicker> picker_;
    std::unique_ptr<Overlay> overlay_;
};
