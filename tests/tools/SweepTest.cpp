// ardevon-sweep run as a user runs it, without a display, on a small city written into a
// scratch folder: its tables against ardevon-sim's own runs, the same bytes whatever the
// jobs or the machines that made the runs, stopping and going on, and its refusals.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "support/ProgramRun.h"
#include "support/ScratchDir.h"
#include "tools/common/KeyValueRecord.h"
#include "tools/sweep/CsvText.h"
#include "tools/sweep/SweepTables.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Four intersections on the corners of a square joined into a loop of 16 road cells, with
// lights at every approach.
const std::string loopCity = "[Globals] loop 10 10 4 4 0\n[Intersections]\n"
                             "0 2 2 0 1 0 1\n1 7 2 0 1 0 1\n2 7 7 0 1 0 1\n3 2 7 0 1 0 1\n"
                             "[Roads] 0 1 1 2 2 3 3 0\n[Zones]\n";
const std::string emptyBuildings = "[Globals] 0\n";

std::string sweepPath() {
    return binaryDir() + "/ardevon-sweep";
}

std::vector<std::vector<std::string>> csvRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::string error;
    EXPECT_TRUE(CsvText::parse(text, rows, &error)) << error;
    return rows;
}

// Every file under path whose name starts with '.': a temporary left behind.
std::vector<std::string> leftovers(const std::string& path) {
    std::vector<std::string> found;
    std::error_code code;
    for (const auto& entry : fs::recursive_directory_iterator(path, code))
        if (entry.path().filename().string()[0] == '.')
            found.push_back(entry.path().string());
    return found;
}

std::string withoutWallTimes(const std::string& record) {
    std::istringstream in(record);
    std::string line, kept;
    while (std::getline(in, line))
        if (line.rfind("wall_", 0) != 0)
            kept += line + "\n";
    return kept;
}

bool havePrograms(const std::string& names) {
    return std::system(("command -v " + names + " >/dev/null 2>&1").c_str()) == 0;
}

class SweepTest : public ::testing::Test {
  protected:
    SweepTest() {
        dir.write("maps/loop.city", loopCity);
        dir.write("maps/loop.gcity", emptyBuildings);
    }
    ProgramResult sweep(std::vector<std::string> args, int timeoutMs = 120000) {
        RunOptions options;
        options.args = std::move(args);
        options.withDisplay = false;
        return runProgram(sweepPath(), dir.path(), options, timeoutMs);
    }
    std::string read(const std::string& name) const { return ScratchDir::read(dir.file(name)); }

    // Two densities, two seeds, both rule sets: eight runs of 300 frames.
    const std::vector<std::string> study = {"loop",    "--densities",    "0.25,0.5", "--seeds", "2",
                                            "--rules", "default,design", "--frames", "300"};
    std::vector<std::string> studyInto(const std::string& out, const std::string& jobs) const {
        std::vector<std::string> args = study;
        args.insert(args.end(), {"--out", out, "--jobs", jobs});
        return args;
    }
    ScratchDir dir;
};

TEST(SweepTables, SpreadOverSeedsAndRowsInThePlansOrder) {
    const std::vector<double> values = {0.5, 0.25, 0.75};
    const SpreadStat s = SpreadStat::of(values);
    EXPECT_EQ(s.n, 3);
    EXPECT_DOUBLE_EQ(s.mean, 0.5);
    EXPECT_DOUBLE_EQ(s.sd, 0.25); // sample deviation: sqrt((0 + 1/16 + 1/16) / 2)
    EXPECT_DOUBLE_EQ(s.min, 0.25);
    EXPECT_DOUBLE_EQ(s.max, 0.75);
    EXPECT_DOUBLE_EQ(SpreadStat::of({2.0}).sd, 0.0);
    EXPECT_EQ(SpreadStat::of({}).n, 0);

    // Three seeds at one density (one failed), one unfinished run at another.
    std::vector<SweepRun> runs;
    for (long seed : {0L, 1L, 2L, 3L}) {
        SweepRun run;
        run.city = "a,b"; // a name that needs quoting
        run.roadCells = 100;
        run.rules = "default";
        run.density = seed < 3 ? "0.1" : "0.2";
        run.vehicles = seed < 3 ? 10 : 20;
        run.seed = seed;
        run.frames = 50;
        runs.push_back(run);
    }
    std::vector<KeyValueRecord> records(4);
    const char* flows[] = {"0.100000", "", "0.300000"};
    for (int i : {0, 2}) {
        records[i].add("status", "ok");
        records[i].add("vehicles", "10");
        records[i].add("flow", flows[i]);
        records[i].add("mean_speed", i == 0 ? "1.000000" : "3.000000");
    }
    records[1].add("status", "failed");
    records[1].add("reason", "ardevon-sim: cannot write x: No space left on device");
    const std::vector<bool> finished = {true, true, true, false};
    const SweepTables tables(runs, records, finished);
    EXPECT_EQ(tables.finishedCount(), 3u);
    EXPECT_EQ(tables.failedCount(), 1u);

    const auto rows = csvRows(tables.runsCsv());
    ASSERT_EQ(rows.size(), 4u); // the header and the finished runs
    EXPECT_EQ(rows[0][0], "city");
    EXPECT_EQ(rows[0].back(), "reason");
    for (size_t r = 1; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r].size(), rows[0].size());
        EXPECT_EQ(rows[r][0], "a,b");
        EXPECT_EQ(rows[r][5], std::to_string(r - 1)); // seeds in the plan's order
    }
    EXPECT_EQ(rows[2][7], "failed");
    EXPECT_EQ(rows[2].back(), "ardevon-sim: cannot write x: No space left on device");
    EXPECT_EQ(rows[3][9], "0.300000");

    const auto summary = csvRows(tables.summaryCsv());
    ASSERT_EQ(summary.size(), 2u); // the unfinished density has no row
    const std::vector<std::string>& header = summary[0];
    auto column = [&](const std::string& name) {
        const auto at = std::find(header.begin(), header.end(), name);
        EXPECT_NE(at, header.end()) << name;
        return summary[1][static_cast<size_t>(at - header.begin())];
    };
    EXPECT_EQ(column("runs"), "2");
    EXPECT_EQ(column("failed"), "1");
    EXPECT_EQ(column("flow"), "0.200000");
    EXPECT_EQ(column("flow_min"), "0.100000");
    EXPECT_EQ(column("flow_max"), "0.300000");
    EXPECT_EQ(column("mean_speed_sd"), "1.414214");
    EXPECT_EQ(column("frozen_vehicles"), ""); // no record counts them

    const std::vector<DiagramSeries> series = tables.series();
    ASSERT_EQ(series.size(), 1u);
    ASSERT_EQ(series[0].points.size(), 1u);
    EXPECT_DOUBLE_EQ(series[0].points[0].density, 0.1);
    EXPECT_DOUBLE_EQ(series[0].points[0].flow.max, 0.3);
}

TEST(SweepTables, RecordsAndCsvReadBackAndRefuseWhatIsCutShort) {
    KeyValueRecord record;
    record.add("reason", "two\nlines");
    record.add("n", 42);
    KeyValueRecord back;
    std::string error;
    ASSERT_TRUE(KeyValueRecord::parse(record.text(), back, &error)) << error;
    EXPECT_EQ(*back.find("reason"), "two lines");
    EXPECT_EQ(*back.find("n"), "42");
    const struct {
        const char* text;
        const char* error;
    } bad[] = {
        {"a=1\nb=2", "no line end"},
        {"a=1\nnothing\n", "line 2"},
        {"=1\n", "line 1"},
        {"a=1\na=2\n", "twice"},
    };
    for (const auto& c : bad) {
        EXPECT_FALSE(KeyValueRecord::parse(c.text, back, &error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << ": " << error;
    }

    const std::vector<std::string> fields = {"plain", "a,b", "say \"hi\"", "two\nlines", ""};
    std::vector<std::vector<std::string>> rows;
    ASSERT_TRUE(CsvText::parse(CsvText::row(fields) + CsvText::row({"x"}), rows, &error));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], fields);
    EXPECT_FALSE(CsvText::parse("a,\"b\n", rows, &error));
    EXPECT_FALSE(CsvText::parse("a,b", rows, &error));
}

// However many runs go at once, runs.csv and summary.csv are the same bytes, one row per
// run in the plan's order; the wall times go to timing.csv and the picture is drawn.
TEST_F(SweepTest, SameTablesWhateverTheJobs) {
    const ProgramResult one = sweep(studyInto("one", "1"));
    const ProgramResult four = sweep(studyInto("four", "4"));
    ASSERT_EQ(one.exitStatus, 0) << one.err;
    ASSERT_EQ(four.exitStatus, 0) << four.err;
    EXPECT_NE(one.out.find("runs: 8, 8 made now"), std::string::npos) << one.out;

    const std::string runs = read("one/runs.csv");
    EXPECT_EQ(runs, read("four/runs.csv"));
    EXPECT_EQ(read("one/summary.csv"), read("four/summary.csv"));
    const auto rows = csvRows(runs);
    ASSERT_EQ(rows.size(), 9u);
    const std::vector<std::string> expected[] = {
        {"loop", "16", "default", "0.25", "4", "0"},
        {"loop", "16", "default", "0.25", "4", "1000000"},
        {"loop", "16", "default", "0.5", "8", "0"},
        {"loop", "16", "default", "0.5", "8", "1000000"},
        {"loop", "16", "design", "0.25", "4", "0"},
    };
    for (size_t r = 0; r < 5; ++r)
        EXPECT_EQ(std::vector<std::string>(rows[r + 1].begin(), rows[r + 1].begin() + 6),
                  expected[r])
            << "row " << r + 1;
    for (size_t r = 1; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r][7], "ok") << rows[r].back();
        EXPECT_GT(std::stod(rows[r][8]), 0.0); // the mean speed
    }
    // Flow is the density times the mean speed.
    EXPECT_NEAR(std::stod(rows[3][9]), 0.5 * std::stod(rows[3][8]), 1e-5);

    EXPECT_EQ(csvRows(read("one/summary.csv")).size(), 5u);
    EXPECT_EQ(csvRows(read("four/timing.csv")).size(), 9u);
    const std::string png = read("four/fundamental-diagram.png");
    ASSERT_GT(png.size(), 1000u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(leftovers(dir.path()), std::vector<std::string>{});
}

// Every run of the sweep is the run ardevon-sim makes with the same arguments.
TEST_F(SweepTest, EachRunIsTheSimulatorsOwnRun) {
    ASSERT_EQ(sweep({"loop", "--vehicles", "5", "--seed-list", "7", "--rules", "design", "--frames",
                     "400", "--out", "out"})
                  .exitStatus,
              0);
    const std::string swept = read("out/runs/loop-design-n5-s7-f400.result");
    ASSERT_FALSE(swept.empty());
    // The sweep names the city file by its absolute path, as a job on another machine must.
    RunOptions options;
    options.args = {fs::canonical(dir.file("maps/loop.city")).string(),
                    "--vehicles",
                    "5",
                    "--seed",
                    "7",
                    "--frames",
                    "400",
                    "--design-junctions",
                    "--result",
                    "alone.result"};
    options.withDisplay = false;
    const ProgramResult alone =
        runProgram(binaryDir() + "/ardevon-sim", dir.path(), options, 60000);
    ASSERT_EQ(alone.exitStatus, 0) << alone.err;
    EXPECT_EQ(withoutWallTimes(swept), withoutWallTimes(read("alone.result")));
    EXPECT_NE(swept.find("status=ok"), std::string::npos);
}

// Started again, a sweep keeps what finished and makes only what is missing or unusable.
TEST_F(SweepTest, StartedAgainItMakesOnlyWhatIsMissing) {
    ASSERT_EQ(sweep(studyInto("out", "3")).exitStatus, 0);
    const std::string runs = read("out/runs.csv");
    const std::string kept = dir.file("out/runs/loop-default-n4-s0-f300.result");
    const std::string removed = dir.file("out/runs/loop-default-n8-s0-f300.result");
    const std::string cut = dir.file("out/runs/loop-design-n4-s0-f300.result");
    // A mark that only a run not made again keeps.
    std::string text = ScratchDir::read(kept);
    text.replace(text.find("wall_s="), std::string::npos, "wall_s=12345.000\n");
    dir.write("out/runs/loop-default-n4-s0-f300.result", text);
    fs::remove(removed);
    const std::string whole = ScratchDir::read(cut);
    dir.write("out/runs/loop-design-n4-s0-f300.result", whole.substr(0, whole.size() / 2));

    const ProgramResult again = sweep(studyInto("out", "3"));
    ASSERT_EQ(again.exitStatus, 0) << again.err;
    EXPECT_NE(again.out.find("2 made now"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("6 kept from before"), std::string::npos) << again.out;
    EXPECT_NE(ScratchDir::read(kept).find("wall_s=12345.000"), std::string::npos);
    EXPECT_EQ(withoutWallTimes(ScratchDir::read(cut)), withoutWallTimes(whole));
    EXPECT_EQ(read("out/runs.csv"), runs);
}

// A sweep stopped by a signal ends its runs, leaves no half-written file, and the same
// command then finishes it with the same tables as a sweep never stopped.
TEST_F(SweepTest, StoppedItGoesOnFromWhereItWas) {
    // Six runs one after the other, long enough that the stop comes before the last ends.
    const std::string frames = "200000";
    std::vector<std::string> args = {sweepPath(),  dir.file("maps/loop.city"),
                                     "--vehicles", "2,3,4,5,6,7",
                                     "--seeds",    "1",
                                     "--frames",   frames,
                                     "--jobs",     "1",
                                     "--out",      dir.file("out")};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string err = dir.file("err.txt");
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT, 0644);
    // In a process group of its own, so that the stop reaches it as a terminal's Ctrl-C
    // does: the sweep and everything it started at once.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ), 0);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // Once the first run has its record the sweep is between runs or inside one.
    bool first = false;
    for (int i = 0; i < 6000 && !first; ++i) {
        first = fs::exists(dir.file("out/runs/loop-default-n2-s0-f" + frames + ".result"));
        if (!first)
            usleep(20000);
    }
    ASSERT_TRUE(first) << ScratchDir::read(err);
    kill(-pid, SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130) << ScratchDir::read(err);
    EXPECT_NE(ScratchDir::read(err).find("the same command goes on"), std::string::npos)
        << ScratchDir::read(err);
    EXPECT_EQ(leftovers(dir.path()), std::vector<std::string>{});
    // What had finished is drawn all the same.
    EXPECT_EQ(read("out/fundamental-diagram.png").compare(1, 3, "PNG"), 0);
    const size_t madeBefore = csvRows(read("out/runs.csv")).size() - 1;
    EXPECT_GE(madeBefore, 1u);
    EXPECT_LT(madeBefore, 6u);

    std::vector<std::string> rest(args.begin() + 1, args.end());
    const ProgramResult again = sweep(rest, 600000);
    ASSERT_EQ(again.exitStatus, 0) << again.err;
    EXPECT_NE(again.out.find(std::to_string(madeBefore) + " kept from before"), std::string::npos)
        << again.out;
    rest.back() = dir.file("fresh");
    ASSERT_EQ(sweep(rest, 600000).exitStatus, 0);
    EXPECT_EQ(read("out/runs.csv"), read("fresh/runs.csv"));
}

// The printed jobs, run by GNU parallel as on other machines, then collected, give the
// very tables of the sweep run here; the Slurm script runs one line of them as one task.
TEST_F(SweepTest, PrintedJobsRunByParallelCollectToTheSameTables) {
    if (!havePrograms("parallel"))
        GTEST_SKIP() << "GNU parallel is not installed (scripts/deps.sh test installs it)";
    ASSERT_EQ(sweep(studyInto("here", "4")).exitStatus, 0);

    std::vector<std::string> print = study;
    print.insert(print.end(), {"--out", "there", "--print-jobs"});
    const ProgramResult printed = sweep(print);
    ASSERT_EQ(printed.exitStatus, 0) << printed.err;
    EXPECT_EQ(std::count(printed.out.begin(), printed.out.end(), '\n'), 8);
    EXPECT_EQ(printed.out, read("there/jobs.txt"));
    EXPECT_FALSE(fs::exists(dir.file("there/runs.csv")));

    // From another folder: each line stands on its own.
    const std::string parallel = "cd / && parallel --will-cite -j 3 --halt now,fail=1 < '" +
                                 dir.file("there/jobs.txt") + "'";
    ASSERT_EQ(std::system(parallel.c_str()), 0);
    const ProgramResult collected = sweep({"--collect", "there"});
    ASSERT_EQ(collected.exitStatus, 0) << collected.err;
    EXPECT_NE(collected.out.find("runs: 8 of 8 finished, 0 failed"), std::string::npos)
        << collected.out;
    EXPECT_EQ(read("there/runs.csv"), read("here/runs.csv"));
    EXPECT_EQ(read("there/summary.csv"), read("here/summary.csv"));
    EXPECT_TRUE(fs::exists(dir.file("there/fundamental-diagram.png")));

    // One run lost: the jobs printed again are that one, and the Slurm script's first task
    // makes it.
    fs::remove(dir.file("there/runs/loop-design-n8-s1000000-f300.result"));
    ASSERT_EQ(sweep(print).exitStatus, 0);
    const std::string again = read("there/jobs.txt");
    EXPECT_EQ(std::count(again.begin(), again.end(), '\n'), 1) << again;
    const std::string script = read("there/sweep.sbatch");
    EXPECT_NE(script.find("#SBATCH --array=1-1\n"), std::string::npos) << script;
    const std::string task =
        "cd / && SLURM_ARRAY_TASK_ID=1 bash '" + dir.file("there/sweep.sbatch") + "'";
    ASSERT_EQ(std::system(task.c_str()), 0);
    ASSERT_EQ(sweep({"--collect", "there"}).exitStatus, 0);
    EXPECT_EQ(read("there/runs.csv"), read("here/runs.csv"));
}

// A run that fails is a row that says why; the others are made all the same.
TEST_F(SweepTest, AFailedRunIsRecordedAndTheSweepGoesOn) {
    // A folder where one run's record belongs: ardevon-sim cannot put it there.
    fs::create_directories(dir.file("out/runs/loop-default-n2-s0-f100.result"));
    const ProgramResult run =
        sweep({"loop", "--vehicles", "2,3", "--seeds", "1", "--frames", "100", "--out", "out"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.err.find("1 of 2 runs failed"), std::string::npos) << run.err;
    const auto rows = csvRows(read("out/runs.csv"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][7], "failed");
    EXPECT_NE(rows[1].back().find("Is a directory"), std::string::npos) << rows[1].back();
    EXPECT_EQ(rows[2][7], "ok");
    EXPECT_EQ(rows[2].back(), "");
    EXPECT_TRUE(fs::exists(dir.file("out/fundamental-diagram.png")));
}

TEST_F(SweepTest, BadInputIsOneLineNamingTheProblem) {
    dir.write("afile", "");
    const struct {
        std::vector<std::string> args;
        int status;
        const char* names;
    } cases[] = {
        {{"nosuch", "--out", "o"}, 1, "cannot load city nosuch"},
        {{"loop", "--densities", "0", "--out", "o"}, 2, "0 is outside (0, 1]"},
        {{"loop", "--densities", "1.5", "--out", "o"}, 2, "1.5 is outside (0, 1]"},
        {{"loop", "--densities", "-0.1", "--out", "o"}, 2, "outside (0, 1]"},
        {{"loop", "--densities", "lots", "--out", "o"}, 2, "lots is not a number"},
        {{"loop", "--densities", "", "--out", "o"}, 2, "--densities: empty list"},
        {{"loop", "--densities", "0.1,,0.2", "--out", "o"}, 2, "empty item"},
        {{"loop", "--vehicles", "", "--out", "o"}, 2, "--vehicles: empty list"},
        {{"loop", "--vehicles", "0", "--out", "o"}, 2, "--vehicles: 0 is outside"},
        {{"loop", "--vehicles", "17", "--out", "o"}, 1, "room for 16 vehicles"},
        {{"loop", "--seed-list", "", "--out", "o"}, 2, "--seed-list: empty list"},
        {{"loop", "--seed-list", "2147483647", "--out", "o"}, 1, "exceeds"},
        {{"loop", "--seeds", "2", "--seed-list", "1", "--out", "o"}, 2, "--seed"},
        {{"loop", "--rules", "fast", "--out", "o"}, 2, "unknown rule set fast"},
        {{"loop", "--rules", "", "--out", "o"}, 2, "--rules: empty list"},
        {{"loop"}, 2, "--out"},
        {{"--out", "o"}, 2, "CITY"},
        {{"loop", "--out", "afile/o"}, 1, "afile/o"},
        {{"--collect", "nowhere"}, 1, "nowhere"},
        {{"--collect", "maps"}, 1, "no sweep"},
        {{"loop", "--collect", "maps"}, 2, "--collect"},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const std::string& a : c.args)
            joined += a + " ";
        const ProgramResult run = sweep(c.args);
        EXPECT_EQ(run.exitStatus, c.status) << joined << run.err;
        EXPECT_EQ(run.out, "") << joined;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << joined << run.err;
        EXPECT_EQ(run.err.rfind("ardevon-sweep: ", 0), 0u) << joined << run.err;
        EXPECT_NE(run.err.find(c.names), std::string::npos) << joined << run.err;
        EXPECT_FALSE(fs::exists(dir.file("o"))) << joined;
    }
}

// On a full disk the sweep says so in one line and leaves nothing half-written: a small
// file system of its own in a private mount namespace (skipped where none can be made).
TEST_F(SweepTest, AFullDiskIsOneLineAndLeavesNothingHalfWritten) {
    if (!havePrograms("unshare") ||
        std::system("unshare -rm sh -c 'mount -t tmpfs -o size=4k tmpfs /mnt' 2>/dev/null") != 0)
        GTEST_SKIP() << "no private mount namespace for a small file system here";
    const struct {
        const char* size;
        const char* names;
    } cases[] = {
        {"4k", "No space left on device"},  // not even the plan fits
        {"12k", "No space left on device"}, // the plan and a few records fit
    };
    for (const auto& c : cases) {
        fs::remove_all(dir.file("full"));
        fs::create_directories(dir.file("full"));
        const std::string command =
            "cd '" + dir.path() + "' && unshare -rm sh -c \"mount -t tmpfs -o size=" + c.size +
            " tmpfs full && '" + sweepPath() +
            "' loop --densities 0.25,0.5,0.75,1 --seeds 3 --frames 30 --out full/o "
            "2>err.txt >/dev/null; echo \\$? >status.txt; find full -name '.*' >left.txt; "
            "find full/o -type f -name '*.csv' -size 0 >>left.txt\"";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const std::string err = read("err.txt");
        EXPECT_NE(read("status.txt"), "0\n") << c.size;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.size << ": " << err;
        EXPECT_NE(err.find(c.names), std::string::npos) << c.size << ": " << err;
        EXPECT_EQ(read("left.txt"), "") << c.size;
    }
}

} // namespace
