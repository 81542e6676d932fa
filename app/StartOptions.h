// What the command line of ardevon asks for: the city, how many vehicles to start with,
// the random seed, window or full screen, and whether to print the road link matrix.
// Without options the program asks its questions as it always has.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

struct StartOptions {
    enum class Screen { Ask, Window, FullScreen };

    bool cityGiven = false; // otherwise the console menu asks
    std::string city;       // a name or a path to a .city file
    int vehicles = 1;       // placed as the + key places them, vehicle i at elapsed time seed + i
    bool seedGiven = false;
    int seed = 0; // when given, vehicle i is placed as at elapsed time seed + i
    Screen screen = Screen::Ask;
    bool quiet = false; // leaves out the road link matrix
    // The city and the vehicles drawn object by object, the picture the batches must match.
    bool referenceDraw = false;
    // The traffic starts paused, as after the p key: the first frames show the vehicles
    // where they were placed.
    bool paused = false;
    // The toolkit's own options (-display NAME, -geometry WxH+X+Y, -iconic, ...), with the
    // program name first, for glutInit.
    std::vector<std::string> toolkitArgs;

    // Reads argv. Returns CommandLine::statusGoOn when the program is to run; otherwise
    // the exit status, with help, version or the usage error already written.
    int parse(int argc, char** argv, std::ostream& out, std::ostream& err);
};
