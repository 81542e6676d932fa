// ardevon-check run on a table of small cities, each with one kind of fault, and on the
// shipped cities, which must check clean.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "support/ProgramRun.h"
#include "support/ScratchDir.h"
#include "support/TextLines.h"

namespace {

std::string checkPath() {
    return binaryDir() + "/ardevon-check";
}

// A bare name such as "loop" stands for maps/loop.city and maps/loop.gcity under workDir, so the
// working folder decides which city is checked.
ProgramResult runCheck(const std::string& workDir, const std::string& arg) {
    RunOptions options;
    options.args = {arg};
    // No X server is needed, and in a sanitizer build the leak check stays on.
    options.withDisplay = false;
    // A run killed at this limit has exit status -1, which none of the tests expects.
    return runProgram(checkPath(), workDir, options, 60000);
}

// Four intersections on the corners of a 10 x 10 grid's inner square, joined into a loop;
// streets along the rows start red, the crossing ones green. Extra records follow.
std::string loopCity(const std::string& moreIntersections = "", int extraIntersections = 0,
                     const std::string& moreRoads = "", int extraRoads = 0,
                     const std::string& zones = "", int zoneCount = 0) {
    // The header counts come from the arguments, not from the records, so a caller adding one
    // record must also pass 1. The cut-short case uses this: it announces 2 zones and gives one.
    // An intersection record is id, column, row and four light codes, the first and third for the
    // row directions; the road pairs 0 1, 1 2, 2 3 and 3 0 close the loop.
    return "[Globals] loop 10 10 " + std::to_string(4 + extraIntersections) + " " +
           std::to_string(4 + extraRoads) + " " + std::to_string(zoneCount) +
           "\n[Intersections]\n"
           "0 2 2 0 1 0 1\n1 7 2 0 1 0 1\n2 7 7 0 1 0 1\n3 2 7 0 1 0 1\n" +
           moreIntersections + "\n[Roads]\n0 1 1 2 2 3 3 0\n" + moreRoads + "\n[Zones]\n" + zones +
           "\n";
}

// An existing file that lists no buildings. Leaving the file out would end the run with status 2,
// as the last case of the table shows.
const std::string noBuildings = "[Globals] 0\n";

// One run of the checker. lines is its whole standard output in order, and status is 0 when
// nothing is reported, 1 when the city or its buildings have faults and 2 when a file cannot be
// opened.
struct Case {
    const char* what;
    std::string city;
    std::string buildings; // "-" for no buildings file
    int status;
    std::vector<std::string> lines;
};

// Most cases add records to the clean loop, so the lines they expect come from the added records
// alone. Records in messages count from 1: the first extra road follows the loop's four and is
// record 5. In the crossing case, road 4-5 runs down column 4 from (4, 0) to (4, 4) and meets road
// 0-1, which lies in row 2, at (4, 2).
TEST(CheckTest, ReportsEachFaultOnItsOwnLine) {
    // One fault can bring others with it. Giving id 3 again at (5, 5) takes it off the row of 2
    // and the column of 0, so both its roads fail, 0 and 2 become dead ends and 3 is unreached. In
    // a building record the second and third numbers are the column and row, the fourth and sixth
    // the size in cells: "2 1 1 2 1 2" covers columns 1 to 2 and rows 1 to 2, and so the
    // intersection at (2, 2).
    const std::vector<Case> cases = {
        {"clean loop", loopCity(), noBuildings, 0, {}},
        {"dead end",
         loopCity("4 9 2 -1 -1 -1 -1", 1, "1 4", 1),
         noBuildings,
         1,
         {"intersection 4 at (9, 2): dead end, its only road leads to 1"}},
        {"roads crossing outside an intersection",
         loopCity("4 4 0 -1 -1 -1 -1 5 4 4 -1 -1 -1 -1 6 9 0 -1 -1 -1 -1 7 9 4 -1 -1 -1 -1", 4,
                  "4 5 5 7 7 6 6 4", 4),
         noBuildings,
         1,
         {"Invalid file <maps/loop.city> : road 4-5 runs over road 0-1 at (4, 2) ([Roads] record "
          "5)"}},
        {"road off the grid lines",
         loopCity("", 0, "0 2", 1),
         noBuildings,
         1,
         {"road 0-2: intersections at (2, 2) and (7, 7) share no row or column"}},
        {"road to itself",
         loopCity("", 0, "1 1", 1),
         noBuildings,
         1,
         {"Invalid file <maps/loop.city> : road 1-1 joins intersection 1 to itself ([Roads] record "
          "5)"}},
        {"unreached intersection",
         loopCity("4 5 5 -1 -1 -1 -1", 1),
         noBuildings,
         1,
         {"intersection 4 at (5, 5): no road reaches it"}},
        {"road over an intersection",
         loopCity("4 5 2 -1 -1 -1 -1", 1),
         noBuildings,
         1,
         {"Invalid file <maps/loop.city> : road 0-1 runs over intersection 4 at (5, 2) ([Roads] "
          "record 1)"}},
        {"zoned land over a road and an intersection",
         loopCity("", 0, "", 0, "1 4 2 2 7 7", 2),
         noBuildings,
         1,
         {"Invalid file <maps/loop.city> : zone on road cell (4, 2) ([Zones] record 1)",
          "Invalid file <maps/loop.city> : zone on intersection cell (7, 7) ([Zones] record 2)"}},
        {"grid wider than 255 columns",
         "[Globals] loop 300 10 0 0 0 [Intersections] [Roads] [Zones]",
         noBuildings,
         1,
         {"Invalid file <maps/loop.city> : invalid grid width 300 ([Globals], width 300 outside 1 "
          "to 255)"}},
        {"section cut short",
         loopCity("", 0, "", 0, "1 0 0", 2),
         noBuildings,
         1,
         {"Invalid file <maps/loop.city> : section [Zones] ends after 1 of 2 records (record 2, "
          "code: end of file)"}},
        {"repeated intersection id",
         loopCity("3 5 5 0 1 0 1", 1),
         noBuildings,
         1,
         {"cell (2, 7): intersection 3 is given again at (5, 5)",
          "road 0-3: intersections at (2, 2) and (5, 5) share no row or column",
          "road 2-3: intersections at (7, 7) and (5, 5) share no row or column",
          "intersection 0 at (2, 2): dead end, its only road leads to 1",
          "intersection 2 at (7, 7): dead end, its only road leads to 1",
          "intersection 3 at (5, 5): no road reaches it"}},
        {"buildings over the roads and past the grid",
         loopCity(),
         "[Globals] 3 [Buildings] 1 3 2 2 1 1  2 1 1 2 1 2  3 9 9 2 1 1",
         1,
         {"building 0 at (3, 2): stands over road cell (3, 2)",
          "building 0 at (3, 2): stands over road cell (4, 2)",
          "building 1 at (1, 1): stands over intersection cell (2, 2)",
          "building 2 at (9, 9): 2 x 1 cells reach past the 10 x 10 grid"}},
        {"crossing streets in one phase",
         "[Globals] loop 10 10 4 4 0 [Intersections] 0 2 2 0 0 0 0 1 7 2 0 1 0 1 "
         "2 7 7 2 1 2 1 3 2 7 0 1 0 1 [Roads] 0 1 1 2 2 3 3 0 [Zones]",
         noBuildings,
         1,
         {"intersection 0 at (2, 2): crossing approaches +row (red) and +col (red) are not in "
          "opposite phases",
          "intersection 2 at (7, 7): crossing approaches -row (amber) and -col (green) are not "
          "in opposite phases"}},
        {"loader message on a city that loads",
         loopCity("", 0, "", 0, "1 10 0 5 0 0", 2),
         noBuildings,
         1,
         {"Invalid file <maps/loop.city> : invalid zone coordinates ([Zones] record 1, col 10 "
          "outside 0 to 9)",
          "Invalid file <maps/loop.city> : invalid type zone ([Zones] record 2, code 5 outside 1 "
          "to 3)"}},
        {"loader message on a building",
         loopCity(),
         "[Globals] 1 [Buildings] 1 0 0 -1 1 1",
         1,
         {"Invalid file <maps/loop.gcity> : invalid building size or position ([Buildings] record "
          "1, size x -1 outside 0 to 255)"}},
        {"city that does not load",
         "[Globals] loop 10 10 0 0 0 [Intersections] [Zones]",
         noBuildings,
         1,
         {"Invalid file <maps/loop.city> : cannot find header [Roads]"}},
        {"no buildings file",
         loopCity(),
         "-",
         2,
         {"Cannot open file <maps/loop.gcity> : No such file or directory"}},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that the case without a buildings file cannot find one
        // left by an earlier case.
        ScratchDir dir;
        dir.write("maps/loop.city", c.city);
        if (c.buildings != "-")
            dir.write("maps/loop.gcity", c.buildings);
        const ProgramResult run = runCheck(dir.path(), "loop");
        // EXPECT lets the loop go on after a failure, and c.what tells which case failed.
        EXPECT_EQ(run.exitStatus, c.status) << c.what << "\n" << run.out << run.err;
        // Comparing the whole list also catches extra, missing or reordered lines.
        EXPECT_EQ(linesOf(run.out), c.lines) << c.what << "\n" << run.out;
    }
}

TEST(CheckTest, TakesAPathAndReportsAnUnreadableCity) {
    ScratchDir dir;
    // Both files lie outside maps/, so only the path leads to them. The buildings file must be
    // found beside the city, since a missing one would give status 2.
    dir.write("elsewhere/loop.city", loopCity());
    dir.write("elsewhere/loop.gcity", noBuildings);
    const ProgramResult byPath = runCheck(dir.path(), dir.file("elsewhere/loop.city"));
    EXPECT_EQ(byPath.exitStatus, 0) << byPath.out << byPath.err;
    EXPECT_EQ(byPath.out, "");

    // In the same folder the bare name still means maps/loop.city, which does not exist.
    const ProgramResult missing = runCheck(dir.path(), "loop");
    EXPECT_EQ(missing.exitStatus, 2);
    EXPECT_EQ(missing.out, "Cannot open file <maps/loop.city> : No such file or directory\n");
}

// Neither file is opened unless it is a regular file: a FIFO would block the open for ever.
TEST(CheckTest, RefusesWhatIsNoRegularFile) {
    const struct {
        const char* what;
        const char* city; // "fifo", "folder" or "file"
        const char* buildings;
        const char* out;
    } cases[] = {
        {"city FIFO", "fifo", "file", "Cannot open file <maps/loop.city> : not a regular file\n"},
        {"city folder", "folder", "file",
         "Cannot open file <maps/loop.city> : not a regular file\n"},
        {"buildings FIFO", "file", "fifo",
         "Cannot open file <maps/loop.gcity> : not a regular file\n"},
        {"buildings folder", "file", "folder",
         "Cannot open file <maps/loop.gcity> : not a regular file\n"},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        // write() creates the folders it needs, so this file brings maps/ into being; mkfifo and
        // mkdir would fail without it.
        dir.write("maps/keep", "");
        // A failed ASSERT returns only from this lambda, not from the test: the failure is
        // recorded and the run below still takes place.
        const auto make = [&](const char* kind, const std::string& name, const std::string& text) {
            const std::string path = dir.file("maps/" + name);
            // Wrapped in a string to compare the text rather than the pointers.
            if (std::string(kind) == "fifo")
                ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
            else if (std::string(kind) == "folder")
                ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
            else
                dir.write("maps/" + name, text);
        };
        // In each case the other file is a valid one, so the refusal can only come from the file
        // under test.
        make(c.city, "loop.city", loopCity());
        make(c.buildings, "loop.gcity", noBuildings);
        const ProgramResult run = runCheck(dir.path(), "loop");
        // Nothing ever writes to the FIFO, so a checker that opened it and blocked would be killed
        // at the time limit and show -1 here instead of 2.
        EXPECT_EQ(run.exitStatus, 2) << c.what << "\n" << run.out << run.err;
        EXPECT_EQ(run.out, c.out) << c.what;
    }
}

// Runs in the source folder, so the bare names lead to the maps kept there and the files are
// checked in place.
TEST(CheckTest, ShippedCitiesAreClean) {
    for (const char* city : {"small", "medium", "big"}) {
        const ProgramResult run = runCheck(sourceDir(), city);
        EXPECT_EQ(run.exitStatus, 0) << city << "\n" << run.out << run.err;
        // Status and output are checked separately, so a message printed along with status 0 fails
        // too.
        EXPECT_EQ(run.out, "") << city;
    }
}

} // namespace
