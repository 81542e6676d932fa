/*
 * Turns rule sets into names and back, the lookup comparing exactly with nameOf's text.
 */
#include "traffic/JunctionRules.h"

namespace {
// A rule set absent from this list cannot be found by name.
constexpr JunctionRules allRules[] = {JunctionRules::Design, JunctionRules::Lane,
                                      JunctionRules::Box};
} // namespace

const char* nameOf(JunctionRules rules) {
    switch (rules) {
    case JunctionRules::Design:
        return "design";
    case JunctionRules::Lane:
        return "lane";
    case JunctionRules::Box:
        return "box";
    }
    return "box";
}

// rules stays untouched when nothing matches.
bool junctionRulesNamed(const std::string& name, JunctionRules& rules) {
    for (JunctionRules candidate : allRules) {
        if (name == nameOf(candidate)) {
            rules = candidate;
            return true;
        }
    }
    return false;
}
