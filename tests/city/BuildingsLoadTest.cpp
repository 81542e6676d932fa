/*
 * Loads building records into a city that already has an empty 10 by 10 grid, and checks the
 * result, the buildings kept and the logged text. The grid has to be loaded first, because the
 * columns and rows of the records are checked against it. A table covers the reading rules and
 * refusals, running texts both from a scratch file and from memory so the two ways cannot drift
 * apart. The later tests load good records and check where a building stands, its type and its
 * corners.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "city/Building.h"
#include "city/City.h"
#include "city/MessageList.h"
#include "city/Zone.h"
#include "support/ScratchDir.h"

namespace {
// A 10 by 10 grid with nothing on it: its corner lies at (-30, 0, -30).
const char* const emptyCity = "[Globals] test 10 10 0 0 0\n[Intersections]\n[Roads]\n[Zones]\n";

// A false result does not mean an empty city: records accepted before the failing one stay. In
// "col at the width" record 3 is refused, and the two before it are still counted.
struct LoadCase {
    const char* name;
    const char* contents; // null: the file does not exist
    bool result;
    size_t buildings;
    const char* message; // the one line logged, %s standing for the path; null for none
};

// Each message without its line end, with the file's path written back as %s.
std::vector<std::string> linesOf(const MessageList& messages, const std::string& path) {
    // The path differs from run to run because it lies in a scratch folder, so it is swapped for
    // %s before comparing with the table.
    std::vector<std::string> lines;
    for (std::string line : messages.messages()) {
        // Needs a message of at least one character, since pop_back on an empty string is
        // undefined.
        line.pop_back();
        const size_t at = line.find(path);
        // Only the first occurrence is replaced, which is enough for messages that name the file
        // once.
        if (at != std::string::npos)
            line.replace(at, path.size(), "%s");
        lines.push_back(line);
    }
    return lines;
}

// A record is type, col, row, size x, height, size z. The count comes from the [Globals] of the
// buildings text itself and holds for each [Buildings] section, so a count of 3 with two sections
// gives 6 buildings.
const LoadCase loadCases[] = {
    {"one record", "[Globals] 1 [Buildings] 2 3 4 1 2 1\n", true, 1, nullptr},
    {"no buildings section", "[Globals] 4\n", true, 0, nullptr},
    {"two sections read the count twice",
     "[Globals] 3 [Buildings] 1 0 0 1 1 1  2 1 0 1 1 1  3 2 0 1 1 1\n"
     "[Buildings] 1 0 1 1 1 1  2 1 1 1 1 1  3 2 1 1 1 1\n",
     true, 6, nullptr},
    {"words between sections are skipped",
     "junk [Globals] 1 more words [Buildings] 1 0 0 1 1 1 trailing words\n", true, 1, nullptr},
    {"count 0 reads no record", "[Globals] 0 [Buildings]\n[Buildings] more words\n", true, 0,
     nullptr},
    {"a count beyond the records ends at the end of the file",
     "[Globals] 1000000000 [Buildings] 1 0 0 1 1 1\n", false, 1,
     "Invalid file <%s> : section [Buildings] ends after 1 of 1000000000 records (record 2, "
     "type: end of file)"},
    {"a record cut short ends the section", "[Globals] 2 [Buildings] 1 0 0 1 1 1 2 5", false, 1,
     "Invalid file <%s> : section [Buildings] ends after 1 of 2 records (record 2, row: end of "
     "file)"},
    {"a header where a number is due ends the section",
     "[Globals] 2 [Buildings] 1 0 0 1 1 1 [Buildings] 1 0 0 1 1 1\n", false, 1,
     "Invalid file <%s> : section [Buildings] ends after 1 of 2 records (record 2, type: header "
     "[Buildings])"},
    {"size 0 is accepted", "[Globals] 1 [Buildings] 1 9 9 0 0 0\n", true, 1, nullptr},
    {"sizes may reach past the grid", "[Globals] 1 [Buildings] 1 9 9 200 3 200\n", true, 1,
     nullptr},
    {"col at the width", "[Globals] 3 [Buildings] 1 0 0 1 1 1  2 1 1 1 1 1  3 10 0 1 1 1\n", false,
     2,
     "Invalid file <%s> : invalid building size or position ([Buildings] record 3, col 10 outside "
     "0 to 9)"},
    {"row at the height", "[Globals] 1 [Buildings] 1 0 10 1 1 1\n", false, 0,
     "Invalid file <%s> : invalid building size or position ([Buildings] record 1, row 10 outside "
     "0 to 9)"},
    {"negative col", "[Globals] 1 [Buildings] 1 -1 0 1 1 1\n", false, 0,
     "Invalid file <%s> : invalid building size or position ([Buildings] record 1, col -1 outside "
     "0 to 9)"},
    {"negative size x", "[Globals] 1 [Buildings] 1 0 0 -1 1 1\n", false, 0,
     "Invalid file <%s> : invalid building size or position ([Buildings] record 1, size x -1 "
     "outside 0 to 255)"},
    {"negative height", "[Globals] 1 [Buildings] 1 0 0 1 -1 1\n", false, 0,
     "Invalid file <%s> : invalid building size or position ([Buildings] record 1, height -1 "
     "outside 0 to 255)"},
    {"negative size z", "[Globals] 1 [Buildings] 1 0 0 1 1 -1\n", false, 0,
     "Invalid file <%s> : invalid building size or position ([Buildings] record 1, size z -1 "
     "outside 0 to 255)"},
    {"no globals header", "[globals] 1 [Buildings] 1 0 0 1 1 1\n", false, 0,
     "Invalid file <%s> : cannot find header [Globals]"},
    {"globals header ends the file", "[Globals]", false, 0,
     "Invalid file <%s> : cannot find header [Globals]"},
    {"missing file", nullptr, false, 0, "Cannot open file <%s> : No such file or directory"},
};

class BuildingsLoad : public ::testing::Test {
  protected:
    // A fatal failure here makes the framework skip the test body, so no test goes on with a city
    // that has no grid.
    void SetUp() override { ASSERT_TRUE(city.loadText(emptyCity, "test.city", messages, nullptr)); }

    ScratchDir dir;
    MessageList messages;
    City city;
};
} // namespace

TEST_F(BuildingsLoad, RecordsChecksAndMessages) {
    for (const LoadCase& c : loadCases) {
        SCOPED_TRACE(c.name);
        // A new city and a new list for each row keep buildings and messages of one row out of the
        // next.
        City target;
        MessageList found;
        ASSERT_TRUE(target.loadText(emptyCity, "test.city", found, nullptr));
        // write creates the file and returns its path, while file only names one, which leaves the
        // path absent for the row with null contents.
        const std::string path =
            c.contents ? dir.write("test.gcity", c.contents) : dir.file("absent.gcity");
        EXPECT_EQ(target.loadBuildings(path.c_str(), found), c.result);
        EXPECT_EQ(target.buildings().size(), c.buildings);
        const std::vector<std::string> added = linesOf(found, path);
        if (c.contents) {
            // The same text from memory: the same result, buildings and messages.
            City inMemory;
            MessageList given;
            ASSERT_TRUE(inMemory.loadText(emptyCity, "test.city", given, nullptr));
            // The real path is passed as the name to report, so linesOf shortens both lists in the
            // same way and they can be compared directly.
            EXPECT_EQ(inMemory.loadBuildingsText(c.contents, path.c_str(), given), c.result);
            EXPECT_EQ(inMemory.buildings().size(), c.buildings);
            EXPECT_EQ(linesOf(given, path), added);
        }
        // The whole list is compared, so a second message fails the row too. In the other branch
        // front() is evaluated only when the check fails, which is when the list has an element.
        if (c.message)
            EXPECT_EQ(added, std::vector<std::string>{c.message});
        else
            EXPECT_TRUE(added.empty()) << added.front();
    }
}

TEST_F(BuildingsLoad, BuildingStandsOnItsCellWithTheCornersOfItsSize) {
    const std::string path = dir.write("test.gcity", "[Globals] 1 [Buildings] 2 3 4 1 2 1\n");
    ASSERT_TRUE(city.loadBuildings(path.c_str(), messages));
    ASSERT_EQ(city.buildings().size(), 1u);

    // A cell is 6 units wide. Column 3 gives x = -30 + 3 * 6 = -12 and row 4 gives z = -30 + 4 * 6
    // = -6.
    const Building& b = *city.buildings()[0];
    EXPECT_EQ(city.position(), Vec3(-30, 0, -30));
    EXPECT_EQ(b.kind(), KindBuilding);
    EXPECT_EQ(b.type(), static_cast<int32_t>(ZoneType::Zone2));
    EXPECT_EQ(b.position(), Vec3(-12, 0, -6));
    // Corners are relative to the building's position, the four at the bottom first and then the
    // four at the top in the same order. A side of 1 cell runs from 1 to 1 * 6 - 1 = 5, which
    // leaves a margin of 1 on both sides, and a height of 2 reaches 2 * 6 = 12.
    const Vec3 expected[8] = {{1, 0.02f, 1}, {5, 0.02f, 1}, {5, 0.02f, 5}, {1, 0.02f, 5},
                              {1, 12, 1},    {5, 12, 1},    {5, 12, 5},    {1, 12, 5}};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(b.corners()[i], expected[i]) << "corner " << i;
}

// Types 1 to 3 are the zoned lands; extents and height run up to 255 cells, which the
// box keeps whole (values past it are refused, see the hostile files).
TEST_F(BuildingsLoad, TypesMapToZonedLandAndSizesUpTo255) {
    // The first three records share cell (0, 0), so this also shows that several buildings may
    // stand on one cell.
    const std::string path = dir.write("test.gcity", "[Globals] 4 [Buildings]\n"
                                                     "1 0 0 1 1 1\n3 0 0 1 1 1\n"
                                                     "2 0 0 0 0 0\n2 9 9 255 255 255\n");
    ASSERT_TRUE(city.loadBuildings(path.c_str(), messages));
    ASSERT_EQ(city.buildings().size(), 4u);
    const auto& b = city.buildings();
    EXPECT_EQ(b[0]->type(), static_cast<int32_t>(ZoneType::Zone1));
    EXPECT_EQ(b[1]->type(), static_cast<int32_t>(ZoneType::Zone3));
    EXPECT_EQ(b[2]->type(), static_cast<int32_t>(ZoneType::Zone2));
    // Size 0 runs the box from 1 to -1 and keeps the bottom above the top.
    EXPECT_EQ(b[2]->corners()[0], Vec3(1, 0.02f, 1));
    // Corner 6 is the top corner diagonally opposite corner 0, so these two give the whole extent
    // of the box. For size 0 it is 0 * 6 - 1 = -1 on both sides with the top at 0.
    EXPECT_EQ(b[2]->corners()[6], Vec3(-1, 0, -1));
    EXPECT_EQ(b[3]->position(), Vec3(24, 0, 24));
    // With 255 cells the far side lies at 1529 and the top at 1530, far more than 8 bits could
    // hold.
    EXPECT_EQ(b[3]->corners()[6], Vec3(255 * 6 - 1, 255 * 6, 255 * 6 - 1));
}
