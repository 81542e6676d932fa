/*
 * Damages two valid city files at random, token by token, and loads the results: a file may be
 * refused with a logged reason or accepted, and an accepted one must give a city whose zones,
 * roads and intersections agree. mutate splits a seed with tokensOf, edits the tokens and joins
 * them again; the test loads the text through CityFiles and hands an accepted city to
 * expectConsistent. One generator runs through both seeds, so a draw added anywhere changes the
 * files tried after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "CityFixture.h"
#include "city/City.h"
#include "city/Intersection.h"

namespace {

// The numbers after the name are width, height and the counts of intersections, roads and zones: 6
// 5 4 4 3 goes with 4, 4 and 3 records. The counts must match, as the test stops at a seed that
// does not load.
const char* const seedCities[] = {
    "[Globals]\nGrid 6 5 4 4 3\n"
    "[Intersections]\n0 1 1 0 1 2 -1\n1 4 1 1 1 -1 0\n2 1 3 -1 2 0 1\n3 4 3 2 -1 1 0\n"
    "[Roads]\n0 1\n2 3\n0 2\n1 3\n"
    "[Zones]\n1 0 0\n2 5 4\n3 2 2\n",
    "[Globals] Line 9 1 3 2 1 [Zones] 3 8 0 [Intersections] 0 0 0 -1 -1 -1 -1 "
    "1 4 0 0 0 0 0 2 8 0 1 1 1 1 [Roads] 1 0 2 1",
};

// The empty token leaves just one more blank when the tokens are joined, so putting it over a
// token deletes that token.
const char* const insertedTokens[] = {
    "[Globals]",  "[Intersections]",
    "[Roads]",    "[Zones]",
    "-1",         "0",
    "1",          "2",
    "3",          "255",
    "256",        "65025",
    "65026",      "-2147483648",
    "2147483647", "99999999999",
    "x",          "",
};

std::vector<std::string> tokensOf(const std::string& text) {
    std::vector<std::string> tokens;
    std::string current;
    for (char c : text) {
        if (c == ' ' || c == '\n') {
            if (!current.empty())
                tokens.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty())
        tokens.push_back(current);
    return tokens;
}

std::string mutate(const std::string& seed, std::mt19937& random) {
    std::vector<std::string> tokens = tokensOf(seed);
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
        const size_t at = tokens.empty() ? 0 : random() % tokens.size();
        const size_t pick = random() % (sizeof insertedTokens / sizeof insertedTokens[0]);
        switch (random() % 5) {
        case 0: // replace a token
            if (!tokens.empty())
                tokens[at] = insertedTokens[pick];
            break;
        case 1: // insert a token
            tokens.insert(tokens.begin() + static_cast<long>(at), insertedTokens[pick]);
            break;
        case 2: // cut the file short
            // Drops the token at this index and those after it. Index 0 leaves no tokens, so later
            // edits must cope with an empty list.
            tokens.resize(at);
            break;
        case 3: // a small change to a number
            if (!tokens.empty()) {
                // A header or word parses as 0 and so becomes a number from -3 to 3. Clamping to
                // 2^40 keeps the addition below from overflowing when strtoll returns its limit.
                const long long value = std::strtoll(tokens[at].c_str(), nullptr, 10);
                const long long clamped = std::max(-(1LL << 40), std::min(value, 1LL << 40));
                tokens[at] = std::to_string(clamped + static_cast<long long>(random() % 7) - 3);
            }
            break;
        default: // an overlong token
            tokens.insert(tokens.begin() + static_cast<long>(at),
                          std::string(30 + random() % 100, "7[x"[random() % 3]));
            break;
        }
    }
    std::string text;
    for (const std::string& token : tokens)
        text += token + (random() % 4 == 0 ? "\n" : " ");
    return text;
}

// What a successful load promises to every later reader of the city.
void expectConsistent(const City& city) {
    const int cells = city.width() * city.height();
    const IntersectionGraph& graph = city.graph();
    for (int i = 0; i < cells; ++i) {
        const Zone zone = city.zoneAt(i);
        // Cells are numbered row by row: at width 6, cell 8 is column 2 of row 1, and 2 + 1 * 6
        // gives 8 again.
        ASSERT_EQ(zone.col() + zone.row() * city.width(), i);
        ASSERT_NE(zone.road(), nullptr);
        if (zone.type() == ZoneType::Road) {
            ASSERT_EQ(city.roadAt(zone.col(), zone.row()), zone.road());
        }
        if (zone.type() == ZoneType::Intersection) {
            ASSERT_NE(graph.get(zone.intersectionId()), nullptr);
        }
    }
    for (int id = 0; id < graph.count(); ++id) {
        const Intersection* intersection = graph.get(id);
        if (!intersection)
            continue;
        ASSERT_EQ(intersection->id(), id);
        const Zone* zone = intersection->zone();
        ASSERT_LT(zone->col(), city.width());
        ASSERT_LT(zone->row(), city.height());
        for (int direction = 0; direction < 4; ++direction) {
            const int neighbour = intersection->neighbour(direction);
            if (neighbour != -1) {
                ASSERT_NE(graph.get(neighbour), nullptr);
            }
            const int state = intersection->signalState(direction);
            ASSERT_TRUE(state >= -1 && state <= 2);
        }
    }
}

TEST(CityMutation, MutatedFilesLoadWithoutFault) {
    CityFiles files;
    std::mt19937 random(20261218);
    int loaded = 0;
    for (const char* seed : seedCities) {
        City original;
        ASSERT_TRUE(files.load(original, seed).ok) << seed;
        for (int round = 0; round < 1500; ++round) {
            const std::string text = mutate(seed, random);
            City city;
            const LoadOutcome outcome = files.load(city, text);
            if (outcome.ok) {
                ++loaded;
                expectConsistent(city);
            } else {
                EXPECT_FALSE(outcome.log.empty()) << text;
            }
            // A failed ASSERT in expectConsistent leaves only that function, so the test has to
            // ask for it here to stop and to print the text that caused it.
            if (::testing::Test::HasFatalFailure()) {
                ADD_FAILURE() << "after loading:\n" << text;
                return;
            }
        }
    }
    // The mutations leave enough files valid for the checks above to mean something.
    EXPECT_GT(loaded, 50);
}

} // namespace
