// ardevon-sim: runs a city's traffic without a window, reproducibly, and prints what
// happened. Vehicles are added as the + key adds them and every frame advances the lights
// and the vehicles as a drawn frame does; no GL or GLUT call is made.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <unistd.h>

#include "cli/CommandLine.h"
#include "tools/common/FileSet.h"
#include "tools/sim/SimRun.h"
#include "tools/sim/SimSettings.h"

namespace {

constexpr const char* program = "ardevon-sim";

// Reads the command line into options; returns CommandLine::statusGoOn to run, or the
// status to exit with after help, version or a usage error.
int parseOptions(int argc, char** argv, SimSettings& options) {
    CommandLine line(program, "Runs a city's traffic without a window and prints what "
                              "happened; the same arguments give the same results.");
    CLI::App& app = line.app();
    app.add_option("CITY", options.city, "a name in maps/ or a path to a .city file")->required();
    app.add_option("--vehicles", options.vehicles, "Vehicles to add (default 50)")
        ->type_name("N")
        ->check(CLI::Range(0L, long{INT_MAX}));
    app.add_option("--frames", options.frames, "Frames to run (default 9000)")
        ->type_name("F")
        ->check(CLI::Range(0L, long{INT_MAX}));
    app.add_option("--frame-ms", options.frameMs, "Milliseconds per frame, 1 or more (default 33)")
        ->type_name("MS")
        ->check(CLI::Range(1L, long{INT_MAX}));
    app.add_option("--seed", options.seed, "Vehicle i is added at elapsed time S + i (default 0)")
        ->type_name("S")
        ->check(CLI::Range(long{INT_MIN}, long{INT_MAX}));
    app.add_option("--trace", options.trace, "Write every vehicle of every frame to a CSV file")
        ->type_name("FILE")
        ->check(CommandLine::notEmpty("a file name"));
    app.add_option("--stats", options.stats,
                   "Write the traffic's figures of every simulated second to a CSV file")
        ->type_name("FILE")
        ->check(CommandLine::notEmpty("a file name"));
    app.add_option("--result", options.result,
                   "Write the run's settings and figures to FILE as key=value lines")
        ->type_name("FILE")
        ->check(CommandLine::notEmpty("a file name"));
    app.add_flag("--reference-scan", options.referenceScan,
                 "Vehicles look ahead by walking the whole list (slow, same results)");
    app.add_flag("--design-junctions", options.designJunctions,
                 "The junction stop rules of the original design (as --junction-rules design)");
    app.add_option("--junction-rules", options.junctionRules,
                   "design, lane (the rules before the box) or box (the default)")
        ->type_name("RULES")
        ->check(CLI::IsMember({"design", "lane", "box"}));
    const int status = line.parse(argc, argv);
    if (status != CommandLine::statusGoOn)
        return status;
    return line.checkSeedAndVehicles(options.seed, options.vehicles, std::cerr);
}

// Whether a file can be made at path: asked before the run, so that a record that could
// not be written does not wait for the end of a long run to say so.
bool canCreate(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    if (access(folder.c_str(), W_OK | X_OK) == 0)
        return true;
    std::fprintf(stderr, "%s: cannot write result file %s: %s\n", program, path.c_str(),
                 std::strerror(errno));
    return false;
}

// The record goes to its file whole or not at all, for a failed run as for one that ran.
bool writeResult(const std::string& path, const SimResult& result) {
    FileSet files(program);
    return files.add(path, result.record().text()) && files.commit();
}

} // namespace

int main(int argc, char** argv) {
    SimSettings settings;
    const int usage = parseOptions(argc, argv, settings);
    if (usage != CommandLine::statusGoOn)
        return usage;

    if (!settings.result.empty() && !canCreate(settings.result))
        return 1;
    SimRun run(settings, program);
    const bool ran = run.run();
    const bool recorded = settings.result.empty() || writeResult(settings.result, run.result());
    if (!ran || !recorded)
        return 1;
    run.result().printSummary(stdout);
    return 0;
}
