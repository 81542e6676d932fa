// ardevon-sim run as a user runs it, without an X display, on small cities written into a
// scratch folder; its trace is checked against the library's own simulation.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "city/City.h"
#include "city/MessageList.h"
#include "support/ProgramRun.h"
#include "support/ScratchDir.h"
#include "traffic/Simulation.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleList.h"

namespace {

// Four intersections on the corners of a square, joined into a loop; every approach
// carries the given signal code.
std::string loopCity(int code) {
    std::ostringstream text;
    // The two 4s agree with the four intersection lines and the four road pairs written below;
    // adding a corner means changing them as well.
    text << "[Globals] loop 10 10 4 4 0\n[Intersections]\n";
    // Corners with consecutive ids share a column or a row, so each road between them is a
    // straight line.
    const int corners[4][2] = {{2, 2}, {7, 2}, {7, 7}, {2, 7}};
    for (int id = 0; id < 4; ++id) {
        // Crossing streets in opposite phases when the lights are red and green.
        const int along = code;
        // Code 0 gives the crossing street code 1, so intersection 0 is written as "0 2 2 0 1 0
        // 1". Other codes, such as -1, are used for the four approaches alike.
        const int across = code == 0 ? 1 : code;
        text << id << ' ' << corners[id][0] << ' ' << corners[id][1] << ' ' << along << ' '
             << across << ' ' << along << ' ' << across << '\n';
    }
    // The numbers are pairs of intersection ids: 0-1, 1-2, 2-3 and 3-0, which closes the loop.
    text << "[Roads] 0 1 1 2 2 3 3 0\n[Zones]\n";
    return text.str();
}

const std::string noLights = loopCity(-1);
const std::string redLights = loopCity(0);
const std::string emptyBuildings = "[Globals] 0\n";

std::string simPath() {
    return binaryDir() + "/ardevon-sim";
}

// The scratch folder is the working folder, so a bare city name is looked up under its maps/ and
// relative output names such as trace.csv land inside it.
ProgramResult runSim(const ScratchDir& dir, std::vector<std::string> args) {
    RunOptions options;
    options.args = std::move(args);
    options.withDisplay = false;
    return runProgram(simPath(), dir.path(), options, 60000);
}

// One line of the trace, with the fields in the order of its columns. The flag stopped is kept as
// 0 or 1 so that the tests can add it up.
struct TraceRow {
    long frame;
    long vehicle;
    float x, z, heading;
    int direction, crossing, stopped;
};

// Reads the header into *header, which must not be null, and each further line into one row, in
// file order. The tests rely on that order, since they find a vehicle's row by its index.
std::vector<TraceRow> readTrace(const std::string& path, std::string* header) {
    std::istringstream in(ScratchDir::read(path));
    std::vector<TraceRow> rows;
    std::string line;
    std::getline(in, *header);
    while (std::getline(in, line)) {
        TraceRow row{};
        // p walks along the line: each conversion leaves it on the comma after the number, and p +
        // 1 steps over that comma to the next field.
        char* p = &line[0];
        row.frame = std::strtol(p, &p, 10);
        row.vehicle = std::strtol(p + 1, &p, 10);
        // Read as float and not as double, because the values are later compared for equality with
        // the simulation's own floats.
        row.x = std::strtof(p + 1, &p);
        row.z = std::strtof(p + 1, &p);
        row.heading = std::strtof(p + 1, &p);
        row.direction = static_cast<int>(std::strtol(p + 1, &p, 10));
        row.crossing = static_cast<int>(std::strtol(p + 1, &p, 10));
        row.stopped = static_cast<int>(std::strtol(p + 1, &p, 10));
        // After the eighth number the line must be at its end; a further column or stray text
        // fails here.
        EXPECT_EQ(*p, '\0') << line;
        rows.push_back(row);
    }
    return rows;
}

// The number after "name: " in the summary.
double summaryValue(const std::string& out, const std::string& name) {
    // The first match counts, so the name must not also be the ending of a label printed earlier
    // in the summary.
    const size_t at = out.find(name + ": ");
    if (at == std::string::npos) {
        // A missing label fails the test but lets it go on; -1 is a value that none of the callers
        // expects.
        ADD_FAILURE() << "no \"" << name << "\" in:\n" << out;
        return -1.0;
    }
    // The 2 steps over the colon and the space. Conversion stops at the first character that is
    // not part of the number, so a unit behind it does no harm.
    return std::strtod(out.c_str() + at + name.size() + 2, nullptr);
}

// Returns the four counts in the fixed order right, straight, left, U-turn, which callers use as
// indexes 0 to 3. A kind that is not found gives -1, and without the "turns passed:" heading that
// holds for the four of them.
std::vector<long> turnsPassed(const std::string& out) {
    const size_t at = out.find("turns passed:");
    EXPECT_NE(at, std::string::npos) << out;
    std::vector<long> turns;
    for (const char* kind : {"right ", "straight ", "left ", "u-turn "}) {
        const size_t k = out.find(kind, at);
        turns.push_back(k == std::string::npos
                            ? -1
                            : std::strtol(out.c_str() + k + std::strlen(kind), nullptr, 10));
    }
    return turns;
}

// Cuts the summary at "wall time", since real elapsed time differs between otherwise equal runs.
// Anything printed after that point is dropped too; text without the words is returned whole.
std::string withoutWallTime(const std::string& out) {
    const size_t at = out.find("wall time");
    return out.substr(0, at);
}

// GoogleTest builds a new fixture object for each test, so each one starts with its own scratch
// folder.
class SimTest : public ::testing::Test {
  protected:
    // Writes the city together with a buildings file of the same name. The name is what a test
    // then passes to the program, so "loop" stands for maps/loop.city.
    void writeCity(const std::string& name, const std::string& city) {
        dir.write("maps/" + name + ".city", city);
        dir.write("maps/" + name + ".gcity", emptyBuildings);
    }
    ScratchDir dir;
};

// Runs the program once, then builds the same city and vehicles through the library and steps them
// along with the rows of the trace. A change to how the program seeds, orders or steps its
// vehicles shows up here as the first row that differs.
TEST_F(SimTest, TraceIsTheLibrarysSimulationFrameByFrame) {
    writeCity("loop", redLights);
    const int vehicles = 6, frames = 400, frameMs = 40, seed = 11;
    const ProgramResult run =
        runSim(dir, {"loop", "--vehicles", std::to_string(vehicles), "--frames",
                     std::to_string(frames), "--frame-ms", std::to_string(frameMs), "--seed",
                     std::to_string(seed), "--trace", "trace.csv"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;

    std::string header;
    const std::vector<TraceRow> rows = readTrace(dir.file("trace.csv"), &header);
    EXPECT_EQ(header, "frame,vehicle,x,z,heading,direction,crossing,stopped");
    // Frame 0 is the state before the first step, which makes 401 frames of 6 vehicles, or 2406
    // rows. The size has to be asserted because the loop below indexes rows without a further
    // check.
    ASSERT_EQ(rows.size(), static_cast<size_t>((frames + 1) * vehicles));

    City city;
    MessageList messages;
    ASSERT_TRUE(city.load(dir.file("maps/loop.city").c_str(), messages, nullptr));
    VehicleList list;
    std::vector<Vehicle*> made;
    for (int i = 0; i < vehicles; ++i) {
        // Each vehicle has a seed of its own, counting up from the run's seed: 11 to 16 here. The
        // program must do the same for the traces to agree.
        list.addVehicle(city, seed + i);
        // The first vehicle becomes the head, and each later one is found directly behind the
        // head. Walking the list would therefore not give the order of creation, which is the
        // numbering of the trace's vehicle column, so the pointers are collected here.
        made.push_back(i == 0 ? list.head() : list.head()->nextVehicle());
    }
    Simulation simulation(city, list);
    size_t next = 0;
    int stoppedSeen = 0;
    for (int frame = 0; frame <= frames; ++frame) {
        // Frame 0 is compared before any step is made.
        if (frame > 0)
            simulation.step(frameMs);
        for (int i = 0; i < vehicles; ++i, ++next) {
            const TraceRow& row = rows[next];
            const Vehicle& v = *made[static_cast<size_t>(i)];
            ASSERT_EQ(row.frame, frame);
            // Assertions stop at the first difference; a vehicle that has once left its path would
            // otherwise fill the report with errors that merely follow from it.
            ASSERT_EQ(row.vehicle, i);
            // %.9g reads back bit for bit.
            ASSERT_EQ(row.x, v.position().x) << "frame " << frame << " vehicle " << i;
            ASSERT_EQ(row.z, v.position().z) << "frame " << frame << " vehicle " << i;
            ASSERT_EQ(row.heading, v.heading()) << "frame " << frame << " vehicle " << i;
            ASSERT_EQ(row.direction, v.direction());
            ASSERT_EQ(row.crossing, v.crossing());
            ASSERT_EQ(row.stopped, v.stopped() ? 1 : 0);
            stoppedSeen += row.stopped;
        }
    }
    EXPECT_GT(stoppedSeen, 0); // the red lights did hold someone
}

TEST_F(SimTest, SameArgumentsGiveTheSameRunAndTheSeedChangesIt) {
    writeCity("loop", noLights);
    // Only the seed and the name of the trace file vary, so a difference between two runs comes
    // from the seed.
    auto run = [&](const std::string& seed, const std::string& trace) {
        return runSim(
            dir, {"loop", "--vehicles", "5", "--frames", "300", "--seed", seed, "--trace", trace});
    };
    const ProgramResult first = run("3", "a.csv");
    const ProgramResult second = run("3", "b.csv");
    const ProgramResult other = run("4", "c.csv");
    ASSERT_EQ(first.exitStatus, 0) << first.err;
    ASSERT_EQ(second.exitStatus, 0) << second.err;
    ASSERT_EQ(other.exitStatus, 0) << other.err;
    // Without this check two empty traces would count as equal.
    EXPECT_FALSE(ScratchDir::read(dir.file("a.csv")).empty());
    EXPECT_EQ(ScratchDir::read(dir.file("a.csv")), ScratchDir::read(dir.file("b.csv")));
    EXPECT_EQ(withoutWallTime(first.out), withoutWallTime(second.out));
    EXPECT_NE(ScratchDir::read(dir.file("a.csv")), ScratchDir::read(dir.file("c.csv")));
}

// The vehicles' look-up of the vehicles ahead has a fast path and the reference walk round
// the list; on a busy shipped city both give the very same run.
TEST_F(SimTest, ReferenceScanGivesTheSameRun) {
    // This run uses the source folder as its working folder, where the shipped city medium is
    // found. The trace therefore gets its full scratch path, or it would be written among the
    // sources.
    auto run = [&](const std::string& trace, bool reference) {
        RunOptions options;
        options.args = {"medium", "--vehicles", "300",          "--frames",
                        "900",    "--trace",    dir.file(trace)};
        if (reference)
            options.args.push_back("--reference-scan");
        options.withDisplay = false;
        return runProgram(simPath(), sourceDir(), options, 120000);
    };
    const ProgramResult fast = run("fast.csv", false);
    const ProgramResult reference = run("reference.csv", true);
    ASSERT_EQ(fast.exitStatus, 0) << fast.err;
    ASSERT_EQ(reference.exitStatus, 0) << reference.err;
    // Makes sure that vehicles did queue behind each other; on an empty road the two look-ups
    // could agree without having been put to use.
    EXPECT_GT(summaryValue(fast.out, "stopped behind another vehicle"), 0.0);
    EXPECT_EQ(withoutWallTime(fast.out), withoutWallTime(reference.out));
    const std::string fastTrace = ScratchDir::read(dir.file("fast.csv"));
    EXPECT_FALSE(fastTrace.empty());
    // Compared inside EXPECT_TRUE so that a failure does not print both traces, which hold 300
    // vehicles over 900 frames.
    EXPECT_TRUE(fastTrace == ScratchDir::read(dir.file("reference.csv")));
}

// With the lights held red (300 frames of 1 ms stay well inside a red phase) a lone vehicle
// drives up to a light and waits there for good: every stopped vehicle-frame is one at a
// light.
TEST_F(SimTest, CountsVehicleFramesHeldAtRedLights) {
    writeCity("loop", redLights);
    const int frames = 300;
    const ProgramResult run =
        runSim(dir, {"loop", "--vehicles", "1", "--frames", std::to_string(frames), "--frame-ms",
                     "1", "--trace", "trace.csv"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    std::string header;
    int stopped = 0;
    // Rows of frame 0 are left out because no step has been made yet, and the percentage below is
    // taken over the 300 stepped frames.
    for (const TraceRow& row : readTrace(dir.file("trace.csv"), &header))
        stopped += row.frame > 0 ? row.stopped : 0;
    ASSERT_GT(stopped, 0);
    // With one vehicle, 150 stopped frames of 300 would be 50 percent. The tolerance is half a
    // unit of the second decimal, which allows for rounding in the printed summary.
    EXPECT_NEAR(summaryValue(run.out, "stopped at lights"), 100.0 * stopped / frames, 0.005);
    EXPECT_EQ(summaryValue(run.out, "stopped behind another vehicle"), 0.0);
    EXPECT_EQ(summaryValue(run.out, "simulated time"), 0.3);
    // The vehicle is still waiting at its first light when the run ends, so no turn has been
    // counted.
    EXPECT_EQ(turnsPassed(run.out), (std::vector<long>{0, 0, 0, 0}));
}

// The turns and the mean speed of the summary agree with what the trace shows.
TEST_F(SimTest, SummaryAgreesWithTheTrace) {
    writeCity("loop", noLights);
    // The command below does not pass --frame-ms, so frameMs has to equal the program's default.
    // If that default changes, the simulated time and mean speed checks fail until this number
    // follows.
    const int vehicles = 3, frames = 900, frameMs = 33;
    const ProgramResult run =
        runSim(dir, {"loop", "--vehicles", std::to_string(vehicles), "--frames",
                     std::to_string(frames), "--trace", "trace.csv"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    std::string header;
    const std::vector<TraceRow> rows = readTrace(dir.file("trace.csv"), &header);
    ASSERT_EQ(rows.size(), static_cast<size_t>((frames + 1) * vehicles));

    // Crossing codes 1 to 4 are used directly as indexes; element 0 stays unused.
    std::vector<long> turns(5, 0);
    double distance = 0.0;
    // Starts at frame 1, since frame 0 has nothing before it. Rows come in blocks of one frame, so
    // going back by the number of vehicles finds the same vehicle a frame earlier: with 3
    // vehicles, row 7 is vehicle 1 in frame 2 and row 4 is vehicle 1 in frame 1.
    for (size_t i = vehicles; i < rows.size(); ++i) {
        const TraceRow& now = rows[i];
        const TraceRow& before = rows[i - vehicles];
        distance += std::hypot(double(now.x) - before.x, double(now.z) - before.z);
        // Counts only the frame in which the code changes to 1 to 4, so a vehicle that needs many
        // frames to cross is counted once. Changes to other values are not turns.
        if (now.crossing != before.crossing && now.crossing >= 1 && now.crossing <= 4)
            ++turns[static_cast<size_t>(now.crossing)];
    }
    EXPECT_EQ(turnsPassed(run.out), (std::vector<long>{turns[1], turns[2], turns[3], turns[4]}));
    EXPECT_GT(turns[1] + turns[2] + turns[3], 0);
    EXPECT_EQ(summaryValue(run.out, "vehicles"), vehicles);
    EXPECT_EQ(summaryValue(run.out, "stopped at lights"), 0.0);
    const double seconds = frames * frameMs / 1000.0;
    EXPECT_NEAR(summaryValue(run.out, "simulated time"), seconds, 1e-9);
    // Dividing by 6 turns the trace's distance into road cells, the unit of the summary's speed.
    // The run lasts 29.7 seconds, so a total distance of 534.6 is 89.1 cells over 89.1
    // vehicle-seconds, a mean of 1 cell per second.
    EXPECT_NEAR(summaryValue(run.out, "mean speed"), distance / 6.0 / (vehicles * seconds), 1e-4);
}

// The per-second series, weighted by the frames of each second, gives back the summary's
// figures over the same run.
TEST_F(SimTest, StatsSeriesAddsUpToTheSummary) {
    writeCity("loop", redLights);
    const int vehicles = 6, frames = 3000; // 99 simulated seconds of 33 ms frames
    const ProgramResult run =
        runSim(dir, {"loop", "--vehicles", std::to_string(vehicles), "--frames",
                     std::to_string(frames), "--stats", "stats.csv"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    std::istringstream in(ScratchDir::read(dir.file("stats.csv")));
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "second,frames,vehicles,mean_speed_cells_per_s,stopped_at_lights_pct,"
                    "stopped_behind_pct,yielding_pct,waiting_for_room_pct");
    long rows = 0, framesSeen = 0;
    double speed = 0.0, shares[4] = {};
    while (std::getline(in, line)) {
        ++rows;
        char* p = &line[0];
        // rows has just been raised, so the seconds must count up from 1 without a gap.
        EXPECT_EQ(std::strtol(p, &p, 10), rows) << line;
        // A second holds no whole number of 33 ms frames, so this count varies from row to row and
        // has to serve as the weight: 30 frames at speed 2 and 31 at speed 1 average 91 / 61,
        // about 1.49, and not 1.5.
        const long n = std::strtol(p + 1, &p, 10);
        EXPECT_EQ(std::strtol(p + 1, &p, 10), vehicles) << line;
        framesSeen += n;
        speed += n * std::strtod(p + 1, &p);
        // Takes the last four columns in file order; names below must list the summary's labels in
        // that same order.
        for (double& share : shares)
            share += n * std::strtod(p + 1, &p);
        EXPECT_EQ(*p, '\0') << line;
    }
    EXPECT_EQ(rows, 99);
    // Asserted because the averages below divide by frames and mean something only if the rows
    // cover the whole run.
    ASSERT_EQ(framesSeen, frames);
    EXPECT_NEAR(speed / frames, summaryValue(run.out, "mean speed"), 1e-4);
    const char* names[4] = {"stopped at lights", "stopped behind another vehicle",
                            "yielding before a left turn", "waiting for room on the road ahead"};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(shares[i] / frames, summaryValue(run.out, names[i]), 0.005) << names[i];
    // Shows that the comparison was not made between zeros alone.
    EXPECT_GT(shares[0], 0.0);
}

TEST_F(SimTest, NoMoreVehiclesThanRoadCellsAndUTurnsAtDeadEnds) {
    // Two intersections three columns apart: two road cells between them.
    writeCity("short", "[Globals] short 6 3 2 1 0 [Intersections] 0 1 1 -1 -1 -1 -1 "
                       "1 4 1 -1 -1 -1 -1 [Roads] 0 1 [Zones]");
    const ProgramResult run = runSim(dir, {"short", "--vehicles", "5", "--frames", "200"});
    // Asking for more vehicles than fit is not an error: the run goes on with the 2 that found a
    // place, one for each road cell, and says so on standard error.
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(summaryValue(run.out, "vehicles"), 2.0);
    EXPECT_NE(run.err.find("only 2 of 5 vehicles"), std::string::npos) << run.err;
    // Both ends are dead ends, so every turn is a U-turn.
    const std::vector<long> turns = turnsPassed(run.out);
    EXPECT_EQ(turns[0] + turns[1] + turns[2], 0);
    EXPECT_GT(turns[3], 0);
}

TEST_F(SimTest, CityFileErrorsGoToStandardErrorWithStatusOne) {
    // The text stops before [Zones], which is the header the second case expects to be reported.
    // The city named missing is deliberately not written.
    writeCity("broken", "[Globals] broken 4 4 0 0 0 [Intersections] [Roads]");
    const struct {
        const char* city;
        const char* message;
    } cases[] = {
        {"missing", "Cannot open file <maps/missing.city> : No such file or directory"},
        {"broken", "Invalid file <maps/broken.city> : cannot find header [Zones]"},
    };
    for (const auto& c : cases) {
        const ProgramResult run = runSim(dir, {c.city});
        EXPECT_EQ(run.exitStatus, 1) << c.city;
        EXPECT_EQ(run.out, "") << c.city;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_EQ(ScratchDir::read(dir.file("log.txt")), "") << "log.txt was written";
}

TEST_F(SimTest, RejectsBadArgumentsWithAUsageErrorAndAnUnwritableTraceWithStatusOne) {
    writeCity("loop", noLights);
    // Status 2 is for command lines that are wrong in themselves, status 1 for valid ones whose
    // output file cannot be opened. The seed 2147483647 is refused together with two vehicles
    // because the second would need that seed plus one, which does not fit a 32-bit int.
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{}, 2},
        {{"loop", "--frames", "-1"}, 2},
        {{"loop", "--vehicles", "-1"}, 2},
        {{"loop", "--vehicles", "many"}, 2},
        {{"loop", "--frame-ms"}, 2},
        {{"loop", "--frame-ms", "0"}, 2},
        {{"loop", "--seed", "2147483647", "--vehicles", "2"}, 2},
        {{"loop", "--trace"}, 2},
        {{"loop", "--fast"}, 2},
        {{"loop", "loop"}, 2},
        {{"loop", "--trace", "no/such/folder/trace.csv"}, 1},
        {{"loop", "--stats"}, 2},
        {{"loop", "--stats", ""}, 2},
        {{"loop", "--stats", "no/such/folder/stats.csv"}, 1},
        {{"loop", "--result"}, 2},
        {{"loop", "--result", ""}, 2},
        {{"loop", "--result", "no/such/folder/result.txt"}, 1},
    };
    for (const auto& c : cases) {
        const ProgramResult run = runSim(dir, c.args);
        std::string joined;
        for (const std::string& a : c.args)
            joined += a + " ";
        EXPECT_EQ(run.exitStatus, c.status) << joined;
        EXPECT_EQ(run.out, "") << joined;
        // One line, and no progress line into a pipe.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << joined << run.err;
    }
}

// A trace or stats file that fills its device (the file size limit, its signal ignored)
// fails the run with the reason.
TEST_F(SimTest, AnOutputThatCannotBeWrittenWholeSaysWhy) {
    writeCity("loop", redLights);
    // The run is long so that the stats file outgrows the limit too: it gets just one row per
    // simulated second, about 297 for 9000 frames at the default 33 ms.
    for (const char* output : {"trace", "stats"}) {
        // The limit is set in a subshell, and the messages go through cat outside it, so
        // output.txt is not subject to the limit. The ignored signal carries over through exec.
        // PIPESTATUS[0] hands on the simulator's status, where a plain exit would give that of
        // cat.
        const std::string script = dir.write(
            "sim.sh", "cd '" + dir.path() + "'\n(trap '' XFSZ; ulimit -f 4; exec '" + simPath() +
                          "' loop --vehicles 8 --frames 9000 --" + output + " out.csv) 2>&1 | cat" +
                          " > output.txt\nexit ${PIPESTATUS[0]}\n");
        const int status = std::system(("bash '" + script + "'").c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << output;
        const std::string said = ScratchDir::read(dir.file("output.txt"));
        EXPECT_NE(
            said.find(std::string("writing ") + output + " file out.csv failed: File too large\n"),
            std::string::npos)
            << said;
    }
}

// The key=value lines of a result record, in their order.
std::vector<std::pair<std::string, std::string>> recordLines(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Splits at the first equals sign, so a value may contain more of them. A line without one
        // is reported, and then both its key and its value are the whole line, because npos + 1
        // wraps round to 0.
        const size_t equals = line.find('=');
        EXPECT_NE(equals, std::string::npos) << line;
        lines.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    return lines;
}

// Returns the value of the first line with this key. A missing key fails the test and gives an
// empty string, on which the std::stod and std::stol calls of the callers throw.
std::string recordValue(const std::vector<std::pair<std::string, std::string>>& lines,
                        const std::string& key) {
    for (const auto& line : lines)
        if (line.first == key)
            return line.second;
    ADD_FAILURE() << "no " << key << " in the record";
    return "";
}

// --result writes the run's settings and the summary's figures, at full precision, as one
// record; the summary on standard output stays as it is without the option.
TEST_F(SimTest, ResultRecordHoldsTheSettingsAndTheSummarysFigures) {
    writeCity("loop", redLights);
    const std::vector<std::string> args = {
        "loop",   "--vehicles", "6",          "--frames", "1200",
        "--seed", "5",          "--frame-ms", "40",       "--design-junctions"};
    // The second command line is the first plus --result, so any other difference in the summary
    // would be an effect of that option.
    std::vector<std::string> withResult = args;
    withResult.insert(withResult.end(), {"--result", "run.result"});
    const ProgramResult plain = runSim(dir, args);
    const ProgramResult run = runSim(dir, withResult);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(withoutWallTime(run.out), withoutWallTime(plain.out));

    const auto lines = recordLines(ScratchDir::read(dir.file("run.result")));
    ASSERT_FALSE(lines.empty());
    // The format line has to come first, so that a reader can tell what kind of record it has
    // before going on.
    EXPECT_EQ(lines.front(),
              (std::pair<std::string, std::string>{"format", "ardevon-sim result 1"}));
    // The record also names settings that were not given, such as reference_scan, and gives
    // --design-junctions as rules=design.
    const struct {
        const char* key;
        const char* value;
    } settings[] = {{"status", "ok"},        {"city_file", "maps/loop.city"},
                    {"rules", "design"},     {"reference_scan", "0"},
                    {"vehicles_asked", "6"}, {"seed", "5"},
                    {"frames", "1200"},      {"frame_ms", "40"},
                    {"city", "loop"},        {"vehicles", "6"}};
    for (const auto& setting : settings)
        EXPECT_EQ(recordValue(lines, setting.key), setting.value) << setting.key;

    // Pairs each key of the record with its label in the summary. The tolerance is half of the
    // last printed digit: a speed of 1.23456 printed as 1.2346 is off by 0.00004, within 0.00005.
    // The overlap figures are whole counts and must be equal.
    const struct {
        const char* key;
        const char* summary;
        double tolerance; // the summary's rounding
    } figures[] = {
        {"mean_speed", "mean speed", 5e-5},
        {"stopped_at_lights_pct", "stopped at lights", 5e-3},
        {"stopped_behind_pct", "stopped behind another vehicle", 5e-3},
        {"yielding_pct", "yielding before a left turn", 5e-3},
        {"waiting_for_room_pct", "waiting for room on the road ahead", 5e-3},
        {"simulated_s", "simulated time", 5e-4},
        {"overlap_pair_frames", "overlapping vehicle-frames", 0.0},
        {"longest_overlap_frames", "longest overlap", 0.0},
    };
    for (const auto& figure : figures)
        EXPECT_NEAR(std::stod(recordValue(lines, figure.key)),
                    summaryValue(run.out, figure.summary), figure.tolerance)
            << figure.key;
    const std::vector<long> turns = turnsPassed(run.out);
    EXPECT_EQ(std::stol(recordValue(lines, "turns_right")), turns[0]);
    EXPECT_EQ(std::stol(recordValue(lines, "turns_u")), turns[3]);
    // Some vehicle must have got through a junction, so the speed and flow compared here belong to
    // a run with real movement.
    EXPECT_GT(turns[0] + turns[1] + turns[2], 0);
    // Flow is the density times the mean speed: the loop's road cells hold six vehicles.
    const double roadCells = std::stod(recordValue(lines, "road_cells"));
    ASSERT_GT(roadCells, 6.0);
    // Each side of the loop has 4 cells between its corners, 16 together, so a mean speed of 2
    // would give a flow of 6 / 16 * 2 = 0.75.
    EXPECT_NEAR(std::stod(recordValue(lines, "flow")),
                6.0 / roadCells * std::stod(recordValue(lines, "mean_speed")), 1e-5);
    // Nothing but the record itself is left beside it.
    size_t files = 0;
    // A name that starts with a dot adds 100, so a hidden leftover gives a count such as 102 and
    // is easy to tell from a surplus ordinary file.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        files += entry.path().filename().string()[0] == '.' ? 100 : 1;
    EXPECT_EQ(files, 2u); // maps/ and run.result
}

// A run that cannot be made still leaves a record that says so and why, beside the usual
// message and status.
TEST_F(SimTest, ResultRecordOfAFailedRunNamesTheReason) {
    writeCity("loop", noLights);
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{"missing"}, "cannot load city maps/missing.city: Cannot open file <maps/missing.city>"},
        {{"loop", "--trace", "no/such/folder/t.csv"},
         "cannot write trace file no/such/folder/t.csv"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        // Both cases write to the same record name, so the second one also has to replace the
        // record left by the first.
        args.insert(args.end(), {"--seed", "9", "--result", "failed.result"});
        const ProgramResult run = runSim(dir, args);
        EXPECT_EQ(run.exitStatus, 1) << c.reason;
        EXPECT_EQ(run.out, "");
        const auto lines = recordLines(ScratchDir::read(dir.file("failed.result")));
        EXPECT_EQ(recordValue(lines, "status"), "failed");
        // Only the start of the reason is compared, which leaves room for the system's own
        // explanation behind it.
        EXPECT_EQ(recordValue(lines, "reason").rfind(c.reason, 0), 0u)
            << recordValue(lines, "reason");
        // The settings are recorded even though the simulation did not run, so a failed record can
        // still be traced to its command line.
        EXPECT_EQ(recordValue(lines, "seed"), "9");
        // Standard error must be about the original failure only; the word result in it would
        // point to trouble with the record.
        EXPECT_EQ(run.err.find("result"), std::string::npos) << run.err;
    }
}

} // namespace
