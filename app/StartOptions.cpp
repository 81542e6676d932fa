/*
 * Splits the command line in two: the options meant for glutInit are gathered in toolkitArgs, and
 * the rest goes to a CLI11 parser that writes straight into the fields of StartOptions. Because
 * the parser is not handed the toolkit's options, it cannot reject them as unknown. When the parse
 * lets the program go on, the option counts tell what was actually given, and seed and vehicles
 * are then checked together.
 */
#include "app/StartOptions.h"

#include <climits>
#include <cstring>
#include <ostream>

#include "cli/CommandLine.h"

namespace {

// freeglut's own options, which glutInit takes out of the command line; the first two
// take a value.
const char* const toolkitOptionsWithValue[] = {"-display", "-geometry"};
const char* const toolkitFlags[] = {"-direct", "-indirect", "-iconic", "-gldebug", "-sync"};

bool oneOf(const char* arg, const char* const* first, const char* const* last) {
    for (const char* const* name = first; name != last; ++name) {
        if (std::strcmp(arg, *name) == 0)
            return true;
    }
    return false;
}

} // namespace

int StartOptions::parse(int argc, char** argv, std::ostream& out, std::ostream& err) {
    // Slot 0 must hold a program name for glutInit; argc can be 0, and then a fixed name fills it.
    toolkitArgs.assign(1, argc > 0 ? argv[0] : "ardevon");
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        // The argument after such an option is taken as its value, whatever it looks like. As the
        // very last argument the option has no value and goes to the parser with the rest.
        if (oneOf(argv[i], std::begin(toolkitOptionsWithValue),
                  std::end(toolkitOptionsWithValue)) &&
            i + 1 < argc) {
            toolkitArgs.emplace_back(argv[i]);
            toolkitArgs.emplace_back(argv[++i]);
        } else if (oneOf(argv[i], std::begin(toolkitFlags), std::end(toolkitFlags))) {
            toolkitArgs.emplace_back(argv[i]);
        } else {
            args.emplace_back(argv[i]);
        }
    }

    CommandLine line("ardevon", "Ardevon, a 3D city traffic simulator: loads a city and lets "
                                "vehicles drive through it.");
    CLI::App& app = line.app();
    CLI::Option* cityOption =
        app.add_option("CITY", city,
                       "small, medium, big or another name in maps/, or a path to a .city file "
                       "(its .gcity beside it); without it a menu asks");
    app.add_option("--vehicles", vehicles, "Start with N vehicles (default 1)")
        ->type_name("N")
        ->check(CLI::Range(0, INT_MAX));
    CLI::Option* seedOption =
        app.add_option("--seed", seed,
                       "Random seed: vehicle i is placed as at time S + i (default: as at 0 + i)")
            ->type_name("S");
    CLI::Option* window = app.add_flag("--window", "Open a window without asking");
    CLI::Option* fullScreen = app.add_flag("--fullscreen", "Go to full screen without asking");
    // Giving both is a usage error, so the order in which the two are tested below does not
    // matter.
    window->excludes(fullScreen);
    app.add_flag("--quiet", quiet, "Leave the road link matrix off the console");
    app.add_flag("--reference-draw", referenceDraw,
                 "Draw the city and the vehicles object by object instead of from batches");
    app.add_flag("--paused", paused, "Start with the traffic paused (p runs it, n steps it)");

    const int status = line.parse(args, out, err);
    if (status != CommandLine::statusGoOn)
        return status;
    // The count tells a given value from a default: --seed 0 sets seedGiven although seed already
    // was 0.
    cityGiven = cityOption->count() > 0;
    seedGiven = seedOption->count() > 0;
    if (window->count() > 0)
        screen = Screen::Window;
    else if (fullScreen->count() > 0)
        screen = Screen::FullScreen;
    return line.checkSeedAndVehicles(seed, vehicles, err);
}
