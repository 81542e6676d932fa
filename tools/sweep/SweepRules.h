// The rule sets a sweep can compare, by name: what ardevon-sim is told for each and the
// name its result record gives it.
#pragma once

#include <string>
#include <vector>

struct SweepRules {
    std::string name;              // as --rules and runs.csv name it
    std::vector<std::string> args; // ardevon-sim's options for it

    static const std::vector<SweepRules>& all();
    // nullptr for a name not in all().
    static const SweepRules* find(const std::string& name);
    // "default, design"
    static std::string names();
};
