// The rules by which vehicles stop at junctions and behind one another, selectable so that
// runs under the earlier rules stay comparable.
#pragma once

#include <string>

enum class JunctionRules {
    // The first design: a vehicle inside a junction never stops, and each vehicle sees only
    // the vehicles of its own road side.
    Design,
    // Every vehicle keeps out of the way of those on its lane and in the junction ahead.
    Lane,
    // A junction and the junctions joined to it without a road cell between form a box: a
    // vehicle enters only with its whole way through the box and room beyond its exit
    // free, conflicting movements take the box in turn, and no move ever brings two
    // vehicles' footprints together. The default.
    Box,
};

constexpr JunctionRules defaultJunctionRules = JunctionRules::Box;

// "design", "lane" or "box".
const char* nameOf(JunctionRules rules);
// False for a name that is none of them.
bool junctionRulesNamed(const std::string& name, JunctionRules& rules);
