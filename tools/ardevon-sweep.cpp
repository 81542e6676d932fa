// ardevon-sweep: runs a set of cities at many densities, under one or more rule sets and
// from several seeds, each run one ardevon-sim run, on every core; tabulates the runs and
// draws the fundamental diagram (flow and mean speed against density). The same runs can
// be handed to other machines as one command each and collected afterwards.
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <sched.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "cli/CommandLine.h"
#include "tools/common/KeyValueRecord.h"
#include "tools/common/ProgressLine.h"
#include "tools/sim/SimResult.h"
#include "tools/sim/SimSettings.h"
#include "tools/sweep/DiagramPlot.h"
#include "tools/sweep/JobScripts.h"
#include "tools/sweep/SweepFolder.h"
#include "tools/sweep/SweepPlan.h"
#include "tools/sweep/SweepRules.h"
#include "tools/sweep/SweepRunner.h"
#include "tools/sweep/SweepTables.h"

namespace {

// Turns the lists of the command line into a plan of runs, starts one child process for each
// result still to be made, and builds the tables and the diagram from the records those processes
// leave. The record files are the state that outlives a call: sweep and printJobs read them
// through readRecords to leave out what is already done, and collect builds its tables from them
// alone. Throughout, records[i] and finished[i] belong to runs[i] of the plan, so the three must
// keep the same length and order. The plan is saved before any run is made, since collect starts
// from the saved copy and not from options.
constexpr const char* program = "ardevon-sweep";
constexpr const char* defaultDensities = "0.02,0.05,0.1,0.2,0.3,0.4,0.5,0.6,0.7";
constexpr long defaultSeeds = 3;
// Keeps generated seeds within int: the largest is 999 * 1000000 = 999000000, below the INT_MAX
// that --seed-list also enforces. Raising this or seedSpacing needs that product checked again.
constexpr long maxSeeds = 1000;
// --seeds K runs the seeds 0, seedSpacing, 2 seedSpacing, ...: vehicle i is placed from
// seed + i, so seeds closer than the vehicles would share most of their placements.
constexpr long seedSpacing = 1000000;
// The exit status of a sweep that ended before all its runs were made, kept apart from 1, which
// reports a failure.
constexpr int statusStopped = 130;

// The lists stay as raw text here; makeRequest splits and checks them, so a bad item is reported
// with its option's name. An empty densities does not mean the defaults by itself: whether the
// option was given is passed separately.
struct Options {
    std::vector<std::string> cities;
    std::string densities;
    std::string vehicles;
    long seeds = defaultSeeds;
    std::string seedList;
    long frames = SimSettings::defaultFrames;
    std::string rules = "default";
    long jobs = 0; // all cores
    std::string out;
    bool printJobs = false;
    std::string collect;
};

// The affinity mask counts just the processors this process may run on, so a sweep confined to 4
// of 64 cores gets 4. The call can fail where the kernel's mask is larger than cpu_set_t; the
// number of processors online then serves instead, and 1 if that is unknown too.
int availableCores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return CPU_COUNT(&set);
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}

// The comma-separated items of text; false, with *error, for an empty list or item.
bool splitList(const std::string& text, const std::string& option, std::vector<std::string>& items,
               std::string* error) {
    // makeRequest passes the same vector for one option after another, so the items of the
    // previous one have to go first.
    items.clear();
    size_t start = 0;
    while (true) {
        // An item is kept even when empty, so that the check below can refuse it: "1,,2" gives
        // "1", "" and "2", and "1," gives "1" and "". Spaces are not trimmed; strtod and strtoll
        // skip leading ones, but a rule name is looked up with its spaces.
        const size_t comma = text.find(',', start);
        items.push_back(text.substr(start, comma == std::string::npos ? comma : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // Comes before the check of single items, so that "" or "," is reported as an empty list and
    // not as an empty item.
    if (text.find_first_not_of(", ") == std::string::npos) {
        *error = option + ": empty list";
        return false;
    }
    for (const std::string& item : items) {
        if (item.empty()) {
            *error = option + ": empty item in \"" + text + "\"";
            return false;
        }
    }
    return true;
}

// Expects a non-empty item, which splitList guarantees: strtoll stops at once on "", where *end is
// already '\0', and it would pass as 0. *value is written only on success.
bool parseLongItem(const std::string& item, const std::string& option, long low, long high,
                   long* value, std::string* error) {
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a value left from an
    // earlier call would refuse a good number. Text such as "1e3" is refused because parsing stops
    // at the "e".
    errno = 0;
    const long long v = std::strtoll(item.c_str(), &end, 10);
    if (*end != '\0' || errno != 0) {
        *error = option + ": " + item + " is not a whole number";
        return false;
    }
    if (v < low || v > high) {
        *error = option + ": " + item + " is outside [" + std::to_string(low) + ", " +
                 std::to_string(high) + "]";
        return false;
    }
    *value = static_cast<long>(v);
    return true;
}

// Keeps the order of first appearance. Numbers are compared after parsing, so "0.1,0.10" gives one
// density, not two.
template <typename T> void addOnce(std::vector<T>& list, const T& value) {
    for (const T& v : list)
        if (v == value)
            return;
    list.push_back(value);
}

// The lists of the command line as a sweep; false with the usage error in *error.
bool makeRequest(const Options& options, bool densitiesGiven, bool vehiclesGiven,
                 bool seedListGiven, SweepRequest& request, std::string* error) {
    // Everything is appended to request, which therefore has to come in empty; after a failure it
    // is left partly filled and must not be used.
    for (const std::string& city : options.cities)
        addOnce(request.cities, city);
    std::vector<std::string> items;
    // The default densities apply only when neither list is given: --vehicles alone gives a sweep
    // with no densities, and both options together fill both lists.
    if (densitiesGiven || !vehiclesGiven) {
        const std::string text = densitiesGiven ? options.densities : defaultDensities;
        if (!splitList(text, "--densities", items, error))
            return false;
        for (const std::string& item : items) {
            char* end = nullptr;
            const double density = std::strtod(item.c_str(), &end);
            // strtod also accepts "inf" and "nan" and turns "1e999" into infinity, so a fully
            // parsed item still has to be tested for being finite.
            if (*end != '\0' || !std::isfinite(density)) {
                *error = "--densities: " + item + " is not a number";
                return false;
            }
            if (!(density > 0.0 && density <= 1.0)) {
                *error = "--densities: " + item + " is outside (0, 1]";
                return false;
            }
            addOnce(request.densities, density);
        }
    }
    if (vehiclesGiven) {
        if (!splitList(options.vehicles, "--vehicles", items, error))
            return false;
        for (const std::string& item : items) {
            long n = 0;
            if (!parseLongItem(item, "--vehicles", 1, INT_MAX, &n, error))
                return false;
            addOnce(request.vehicles, n);
        }
    }
    if (seedListGiven) {
        if (!splitList(options.seedList, "--seed-list", items, error))
            return false;
        for (const std::string& item : items) {
            long seed = 0;
            if (!parseLongItem(item, "--seed-list", INT_MIN, INT_MAX, &seed, error))
                return false;
            addOnce(request.seeds, seed);
        }
    } else {
        // These seeds differ by construction, so addOnce and its search through the list are not
        // needed.
        for (long k = 0; k < options.seeds; ++k)
            request.seeds.push_back(k * seedSpacing);
    }
    if (!splitList(options.rules, "--rules", items, error))
        return false;
    for (const std::string& item : items) {
        // simCommand later dereferences the result of the same lookup without a test, so no
        // unknown name may get past this point.
        if (!SweepRules::find(item)) {
            *error = "--rules: unknown rule set " + item + " (known: " + SweepRules::names() + ")";
            return false;
        }
        addOnce(request.rules, item);
    }
    request.frames = options.frames;
    return true;
}

// Runs in signal context, so requestStop must stay limited to what is async-signal-safe: no
// allocation, locks or stdio.
void onSignal(int) {
    SweepRunner::requestStop();
}

// The empty initialiser leaves sa_flags at 0, without SA_RESTART, so a wait interrupted by one of
// these signals can return with EINTR instead of going on sleeping. Caught signals go back to
// their default action across exec, so a started program does not inherit this handling.
void catchStops() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

// Looks for ardevon-sim beside this program's own executable, whatever the working directory or
// PATH: /opt/bin/ardevon-sweep gives /opt/bin/ardevon-sim. The link names the real file, so
// starting the sweep through a symbolic link elsewhere still works. If it cannot be read, the
// current folder is used.
std::string simProgram() {
    std::vector<char> exe(4096);
    const ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size() - 1);
    std::string folder = ".";
    if (n > 0) {
        // readlink adds no terminating zero, so the string is built from the returned length.
        const std::string self(exe.data(), static_cast<size_t>(n));
        folder = self.substr(0, self.rfind('/'));
    }
    return folder + "/ardevon-sim";
}

// Gives one element per argument, with no quoting. sweep hands the list to the runner as it is,
// while printJobs has JobScripts::line make text of it, so both modes run the same command for a
// run.
std::vector<std::string> simCommand(const std::string& sim, const SweepRun& run,
                                    const std::string& resultPath) {
    std::vector<std::string> command = {sim,          run.cityFile,
                                        "--vehicles", std::to_string(run.vehicles),
                                        "--seed",     std::to_string(run.seed),
                                        "--frames",   std::to_string(run.frames),
                                        "--frame-ms", std::to_string(SweepFolder::frameMs)};
    // The names come from a plan made from rules that makeRequest has already found, hence no null
    // test.
    for (const std::string& arg : SweepRules::find(run.rules)->args)
        command.push_back(arg);
    command.push_back("--result");
    command.push_back(resultPath);
    return command;
}

// Stands in for the record ardevon-sim should have left. It carries the run's settings beside the
// reason, so the file can be matched to its run when read again, but it has no traffic figures.
KeyValueRecord failureRecord(const SweepRun& run, const std::string& reason) {
    KeyValueRecord r;
    r.add("format", SimResult::recordFormat);
    r.add("status", "failed");
    r.add("reason", reason);
    r.add("city_file", run.cityFile);
    r.add("rules", run.rules);
    r.add("reference_scan", 0);
    r.add("vehicles_asked", run.vehicles);
    r.add("seed", run.seed);
    r.add("frames", run.frames);
    r.add("frame_ms", SweepFolder::frameMs);
    return r;
}

// Rounds to whole seconds before choosing the form, so 59.6 becomes "1 min 00 s" and never "60 s".
// From an hour up the seconds are dropped: 3725 gives "1 h 02 min".
std::string duration(double seconds) {
    const long s = std::lround(seconds);
    char text[48];
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%ld h %02ld min", s / 3600, s / 60 % 60);
    else if (s >= 60)
        std::snprintf(text, sizeof text, "%ld min %02ld s", s / 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%ld s", s);
    return text;
}

// What every mode ends with: the tables and the picture of whatever has finished. False
// when one of them could not be written, the reason printed.
bool writeResults(const SweepFolder& folder, const std::vector<SweepRun>& runs,
                  const std::vector<KeyValueRecord>& records, const std::vector<bool>& finished,
                  DiagramPlot& plot) {
    // The tables are written before the diagram is drawn, so a failure to draw leaves them in
    // place. The plot belongs to the caller: sweep passes one it started before the runs, collect
    // a new one.
    const SweepTables tables(runs, records, finished);
    if (!folder.write({{"runs.csv", tables.runsCsv()},
                       {"summary.csv", tables.summaryCsv()},
                       {"timing.csv", tables.timingCsv()}}))
        return false;
    std::string error;
    if (!plot.draw(tables.series(), folder.file(DiagramPlot::fileName), &error)) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return false;
    }
    return true;
}

// finished[i] means that a record of this very run was read, not that the run went well;
// isFinishedWell tells that. A record that does not match the run counts as missing, yet
// records[i] may still hold its contents, so finished[i] has to be tested first.
void readRecords(const SweepFolder& folder, const std::vector<SweepRun>& runs,
                 std::vector<KeyValueRecord>& records, std::vector<bool>& finished) {
    records.assign(runs.size(), KeyValueRecord());
    finished.assign(runs.size(), false);
    for (size_t i = 0; i < runs.size(); ++i)
        finished[i] =
            folder.readRecord(runs[i], records[i]) && SweepFolder::isRecordOf(runs[i], records[i]);
}

// Works from the plan saved in the folder, so cities, densities and seeds need not be given again,
// and it can be called while some runs are still missing.
int collect(const std::string& path) {
    SweepFolder folder(path);
    std::string error;
    SweepPlan plan;
    std::string text;
    if (!folder.open(&error)) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return 1;
    }
    FILE* file = std::fopen(folder.file(SweepPlan::fileName).c_str(), "rb");
    if (file) {
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, n);
        std::fclose(file);
    }
    // The two failures share one message: without a file the reason is errno's, otherwise the
    // parser's. After fclose, file serves only as a flag for whether the file was opened.
    if (!file || !plan.parse(text, &error)) {
        std::fprintf(stderr, "%s: %s: %s\n", program, folder.file(SweepPlan::fileName).c_str(),
                     file ? error.c_str() : std::strerror(errno));
        return 1;
    }
    std::vector<KeyValueRecord> records;
    std::vector<bool> finished;
    readRecords(folder, plan.runs(), records, finished);
    const SweepTables tables(plan.runs(), records, finished);
    std::printf("runs: %zu of %zu finished, %zu failed\n", tables.finishedCount(),
                plan.runs().size(), tables.failedCount());
    DiagramPlot plot;
    if (!writeResults(folder, plan.runs(), records, finished, plot))
        return 1;
    std::printf("tables: %s/runs.csv, summary.csv, timing.csv\n", folder.path().c_str());
    std::printf("diagram: %s\n", folder.file(DiagramPlot::fileName).c_str());
    // Failed runs give status 1 although the tables were written; missing ones do not. With 8 of
    // 10 runs finished and none failed the status is 0.
    return tables.failedCount() > 0 ? 1 : 0;
}

// The runs that still need making, each result file once.
std::vector<size_t> runsToMake(const std::vector<SweepRun>& runs,
                               const std::vector<KeyValueRecord>& records,
                               const std::vector<bool>& finished) {
    std::vector<size_t> todo;
    std::map<std::string, bool> named;
    for (size_t i = 0; i < runs.size(); ++i) {
        // A run whose record says it failed is not skipped, so giving the same command again
        // retries it.
        if (finished[i] && SweepFolder::isFinishedWell(records[i]))
            continue;
        // Runs with the same resultName would write the same file, perhaps at the same time, so
        // only the first gets an index: for the names a, b, a the answer is 0, 1. emplace reports
        // true only for a name not seen before.
        if (named.emplace(runs[i].resultName, true).second)
            todo.push_back(i);
    }
    return todo;
}

// Makes no run itself. It saves the plan along with the jobs, which is what a later --collect on
// this folder needs.
int printJobs(const SweepPlan& plan, const SweepFolder& folder, const std::string& sim) {
    std::vector<KeyValueRecord> records;
    std::vector<bool> finished;
    readRecords(folder, plan.runs(), records, finished);
    std::string jobs;
    const std::vector<size_t> todo = runsToMake(plan.runs(), records, finished);
    for (size_t i : todo)
        jobs +=
            JobScripts::line(simCommand(sim, plan.runs()[i], folder.resultPath(plan.runs()[i]))) +
            "\n";
    if (!folder.write({{SweepPlan::fileName, plan.csv()},
                       {JobScripts::jobsFile, jobs},
                       {JobScripts::sbatchFile,
                        JobScripts::sbatch(folder.file(JobScripts::jobsFile), todo.size())}}))
        return 1;
    std::fputs(jobs.c_str(), stdout);
    return 0;
}

int sweep(const SweepPlan& plan, const SweepFolder& folder, const std::string& sim, int jobs) {
    folder.removeTemporaries();
    // Saved before the first run, so that a sweep stopped halfway can still be collected.
    if (!folder.write({{SweepPlan::fileName, plan.csv()}}))
        return 1;
    const std::vector<SweepRun>& runs = plan.runs();
    std::vector<KeyValueRecord> records;
    std::vector<bool> finished;
    readRecords(folder, runs, records, finished);
    const std::vector<size_t> todo = runsToMake(runs, records, finished);
    // Counts every run that gets no command, so before + done reaches runs.size() when the last
    // command ends: with 27 runs and 20 to make, the progress goes from 7 to 27.
    const size_t before = runs.size() - todo.size();

    std::vector<std::vector<std::string>> commands;
    for (size_t i : todo)
        commands.push_back(simCommand(sim, runs[i], folder.resultPath(runs[i])));

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    // finish and show share these counters, and finish also changes records and finished, all
    // without a lock, so the runner must not call them from several threads at once.
    size_t done = 0, failed = 0;
    bool recordsWritten = true;
    ProgressLine progress;
    auto show = [&](size_t running) {
        if (!progress.shown())
            return;
        std::string text = std::string(program) + ": " + std::to_string(before + done) + " of " +
                           std::to_string(runs.size()) + " runs done";
        if (failed > 0)
            text += " (" + std::to_string(failed) + " failed)";
        text += ", " + std::to_string(running) + " running";
        // Needs one finished run to avoid dividing by zero. The elapsed time per finished run
        // already reflects how many go side by side: 4 of 20 done in 60 s gives 60 / 4 * 16 = 240,
        // shown as "about 4 min 00 s left".
        if (done > 0) {
            const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
            text += ", about " +
                    duration(elapsed / static_cast<double>(done) *
                             static_cast<double>(todo.size() - done)) +
                    " left";
        }
        progress.show(text);
    };
    auto finish = [&](size_t k, const ChildOutcome& outcome) {
        const size_t i = todo[k];
        const SweepRun& run = runs[i];
        KeyValueRecord record;
        const bool recorded =
            folder.readRecord(run, record) && SweepFolder::isRecordOf(run, record);
        // A record telling of failure is kept with its own reason, since ardevon-sim writes one
        // for a failed run too. A record telling of success is overruled by a non-zero exit
        // status, and a zero status without a record counts as a failure.
        if (!recorded || (outcome.exitStatus != 0 && SweepFolder::isFinishedWell(record))) {
            // ardevon-sim left no record of its own (it could not start, was killed, or
            // could not write): the sweep keeps one for it.
            std::string reason =
                outcome.exitStatus == 0 ? "ardevon-sim left no result record" : outcome.reason();
            record = failureRecord(run, reason);
            if (!folder.writeRecord(run, record.text()))
                recordsWritten = false;
        }
        ++done;
        if (!SweepFolder::isFinishedWell(record))
            ++failed;
        // Runs that share this result file got no command of their own, so they receive the record
        // here; without this the tables would show them as not finished.
        for (size_t j = 0; j < runs.size(); ++j) {
            if (runs[j].resultName == run.resultName) {
                records[j] = record;
                finished[j] = true;
            }
        }
    };
    // Has to come before the runs start: by default these signals would end the sweep at once,
    // without the tables of what has finished.
    catchStops();
    DiagramPlot plot;
    plot.start();
    SweepRunner runner(jobs);
    const bool complete = runner.run(commands, finish, show);
    progress.clear();
    // Clears away what runs that were cut short may have left behind, once the runner has
    // returned.
    folder.removeTemporaries();
    // A run stopped between writing its record and ending has its record all the same.
    for (size_t i = 0; i < runs.size(); ++i)
        if (!finished[i])
            finished[i] = folder.readRecord(runs[i], records[i]) &&
                          SweepFolder::isRecordOf(runs[i], records[i]);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    // Done for a stopped sweep as well, so the tables show what there is. A stop then decides the
    // exit status even if this writing failed.
    const bool written = writeResults(folder, runs, records, finished, plot);
    if (!complete) {
        std::fprintf(stderr,
                     "%s: stopped with %zu of %zu runs done; the same command goes on from "
                     "there\n",
                     program, before + done, runs.size());
        return statusStopped;
    }
    if (!written)
        return 1;
    std::printf("runs: %zu, %zu made now in %s on %d jobs, %zu kept from before, %zu failed\n",
                runs.size(), done, duration(seconds).c_str(), jobs, before,
                SweepTables(runs, records, finished).failedCount());
    std::printf("tables: %s/runs.csv, summary.csv, timing.csv\n", folder.path().c_str());
    std::printf("diagram: %s\n", folder.file(DiagramPlot::fileName).c_str());
    if (!recordsWritten)
        std::fprintf(stderr, "%s: some failed runs could not be recorded under %s\n", program,
                     folder.file(SweepFolder::runsFolder).c_str());
    // Counted over all runs of the plan, so a failure shared by two runs counts twice here but
    // once in the progress line.
    const size_t failures = SweepTables(runs, records, finished).failedCount();
    if (failures > 0)
        std::fprintf(stderr, "%s: %zu of %zu runs failed; runs.csv gives the reasons\n", program,
                     failures, runs.size());
    return failures > 0 || !recordsWritten ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    CommandLine line(program,
                     "Runs cities at many densities, rule sets and seeds, each run one "
                     "ardevon-sim run, on every core, and tabulates and draws the results.");
    CLI::App& app = line.app();
    app.add_option("CITY", options.cities, "names in maps/ or paths to .city files");
    CLI::Option* densities = app.add_option("--densities", options.densities,
                                            "Vehicles per road cell, each in (0, 1] (default " +
                                                std::string(defaultDensities) + ")")
                                 ->type_name("D,...");
    CLI::Option* vehicles = app.add_option("--vehicles", options.vehicles,
                                           "Vehicle counts, beside or instead of the densities")
                                ->type_name("N,...");
    CLI::Option* seeds = app.add_option("--seeds", options.seeds,
                                        "Seeds per density: 0, 1000000, 2000000, ... (default 3)")
                             ->type_name("K")
                             ->check(CLI::Range(1L, maxSeeds));
    CLI::Option* seedList =
        app.add_option("--seed-list", options.seedList, "The seeds themselves")->type_name("S,...");
    // Only options actually given exclude each other, so the default of --seeds does not get in
    // the way of --seed-list.
    seeds->excludes(seedList);
    app.add_option("--frames", options.frames, "Frames per run (default 9000)")
        ->type_name("F")
        ->check(CLI::Range(1L, long{INT_MAX}));
    app.add_option("--rules", options.rules,
                   "Junction rule sets to compare: " + SweepRules::names() + " (default default)")
        ->type_name("R,...");
    app.add_option("--jobs", options.jobs, "Runs at a time (default: every core)")
        ->type_name("J")
        ->check(CLI::Range(1L, 4096L));
    CLI::Option* out = app.add_option("--out", options.out, "The sweep's folder, made when missing")
                           ->type_name("DIR")
                           ->check(CommandLine::notEmpty("a folder name"));
    CLI::Option* print =
        app.add_flag("--print-jobs", options.printJobs,
                     "Print one command per unfinished run instead of running them; also writes "
                     "DIR/jobs.txt and DIR/sweep.sbatch");
    CLI::Option* collectOption =
        app.add_option("--collect", options.collect,
                       "Make the tables and the diagram of DIR from whatever runs have finished")
            ->type_name("DIR")
            ->check(CommandLine::notEmpty("a folder name"));
    // In collect mode the saved plan settles these, so giving them too would ask for two different
    // sweeps.
    collectOption->excludes(out)->excludes(print)->excludes(densities)->excludes(seeds)->excludes(
        seedList);
    const int status = line.parse(argc, argv);
    if (status != CommandLine::statusGoOn)
        return status;

    // notEmpty refuses an empty DIR, so a non-empty string here means that --collect was given.
    // CITY and --out are not marked as required, because this mode takes neither; the checks below
    // do it for the other modes.
    if (!options.collect.empty()) {
        if (!options.cities.empty())
            return line.usageError("--collect takes no CITY", std::cerr);
        return collect(options.collect);
    }
    if (options.cities.empty())
        return line.usageError("CITY is required", std::cerr);
    if (options.out.empty())
        return line.usageError("--out is required", std::cerr);
    SweepRequest request;
    std::string error;
    // The counts tell an option given with empty text from one not given: the first is an error,
    // the second brings in the defaults.
    if (!makeRequest(options, densities->count() > 0, vehicles->count() > 0, seedList->count() > 0,
                     request, &error))
        return line.usageError(error, std::cerr);

    SweepPlan plan;
    if (!plan.make(request, &error)) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return 1;
    }
    const std::string sim = simProgram();
    // Checked before the folder is prepared, so a missing ardevon-sim gives one message instead of
    // a failure for every run. It holds for --print-jobs too, whose commands name this path.
    if (access(sim.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "%s: cannot run %s: %s\n", program, sim.c_str(), std::strerror(errno));
        return 1;
    }
    SweepFolder folder(options.out);
    if (!folder.prepare(&error)) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return 1;
    }
    if (options.printJobs)
        return printJobs(plan, folder, sim);
    // The option's range starts at 1, so 0 can only mean that --jobs was not given.
    return sweep(plan, folder, sim,
                 options.jobs > 0 ? static_cast<int>(options.jobs) : availableCores());
}
