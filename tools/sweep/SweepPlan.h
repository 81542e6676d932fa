// The runs of a sweep, in the order the tables list them: by city, then rule set, then
// density, then seed. Made from the command line (loading each city once to count its
// road cells), and kept in the sweep's folder as plan.csv so that the results of runs made
// elsewhere can be collected against it.
#pragma once

#include <string>
#include <vector>

#include "tools/sweep/SweepRun.h"

struct SweepRequest {
    std::vector<std::string> cities;
    std::vector<double> densities; // in (0, 1]
    std::vector<long> vehicles;    // 1 or more, beside or instead of the densities
    std::vector<long> seeds;
    long frames = 0;
    std::vector<std::string> rules;
};

class SweepPlan {
  public:
    static constexpr const char* fileName = "plan.csv";

    // False, with one line in *error naming the problem, for a city that cannot be loaded.
    bool make(const SweepRequest& request, std::string* error);
    // plan.csv as csv() writes it.
    bool parse(const std::string& text, std::string* error);
    std::string csv() const;

    const std::vector<SweepRun>& runs() const { return runs_; }

  private:
    std::vector<SweepRun> runs_;
};
