// ardevon-check: loads a city and its buildings with the program's loaders and reports,
// one line each, what is wrong with them: the loaders' messages, then faults of the road
// network, the buildings and the traffic lights that the loaders accept.
// Exit status: 0 clean, 1 problems found, 2 a file cannot be read (or is no regular file).
#include <cstdio>
#include <string>

#include "city/City.h"
#include "city/CityCheck.h"
#include "cli/CommandLine.h"
#include "tools/CityFiles.h"

int main(int argc, char** argv) {
    CommandLine line("ardevon-check", "Checks a city and its buildings and prints one line per "
                                      "problem; status 0 clean, 1 problems, 2 unreadable.");
    std::string cityArgument;
    line.app()
        .add_option("CITY", cityArgument, "a name in maps/ or a path to a .city file")
        ->required();
    const int usage = line.parse(argc, argv);
    if (usage != CommandLine::statusGoOn)
        return usage;
    const CityFiles files(cityArgument);
    City city;
    CityCheck check;
    const int status = check.checkFiles(files.cityPath(), files.buildingsPath(), city);
    for (const std::string& problem : check.problems())
        std::printf("%s\n", problem.c_str());
    std::fflush(stdout);
    return status;
}
