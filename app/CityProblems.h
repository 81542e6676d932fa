// What the program says about a city that loaded with problems: the loaders' messages and
// the city check's faults (the checks ardevon-check makes), counted, with the first few,
// in lines for the console, the log and the window's notice.
#pragma once

#include <string>
#include <vector>

class City;

class CityProblems {
  public:
    static constexpr size_t firstShown = 3;

    // loaderMessages: what the loaders reported, each with or without its line end; the
    // check's faults of the loaded city follow them.
    CityProblems(const City& city, const std::vector<std::string>& loaderMessages);

    const std::vector<std::string>& all() const { return problems_; }
    // "City check: N problems" (or "1 problem"), then the first few indented by two
    // blanks, then "  ... and K more" when there are more; nothing for a clean city.
    std::vector<std::string> summary() const;

  private:
    std::vector<std::string> problems_;
};
