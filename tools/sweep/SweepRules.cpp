/*
 * Keeps one table of rule sets, built on first use, which find() and names() both walk, so an
 * entry added there appears in each.
 */
#include "tools/sweep/SweepRules.h"

const std::vector<SweepRules>& SweepRules::all() {
    // The first is the simulation's default.
    static const std::vector<SweepRules> rules = {
        {"default", {}},
        {"design", {"--design-junctions"}},
        {"lane", {"--junction-rules", "lane"}},
    };
    return rules;
}

// The pointer leads into the static table: it stays valid after the call and must not be freed.
// Names must match exactly.
const SweepRules* SweepRules::find(const std::string& name) {
    for (const SweepRules& rules : all())
        if (rules.name == name)
            return &rules;
    return nullptr;
}

std::string SweepRules::names() {
    std::string text;
    for (const SweepRules& rules : all())
        text += (text.empty() ? "" : ", ") + rules.name;
    return text;
}
