// The checks of a city that its loaders accept, one line per fault: the loaders'
// messages, then faults of the road network, the buildings and the traffic lights.
// ardevon-check prints them; the content tests require none for every city they check.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

class City;

class CityCheck {
  public:
    static constexpr int statusClean = 0;
    static constexpr int statusProblems = 1;
    static constexpr int statusUnreadable = 2; // a file missing or not a regular file

    // Loads both files into city (a new one) and checks it; the link matrix goes to matrix
    // when given. Returns one of the statuses above.
    int checkFiles(const std::string& cityPath, const std::string& buildingsPath, City& city,
                   std::ostream* matrix = nullptr);
    // Checks a loaded city, adding its faults.
    void checkCity(const City& city);
    // Whether checkFiles could load the city file.
    bool cityLoaded() const { return cityLoaded_; }
    // Each fault found so far, without a line end.
    const std::vector<std::string>& problems() const { return problems_; }

  private:
    std::vector<std::string> problems_;
    bool cityLoaded_ = false;
};
