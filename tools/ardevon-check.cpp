// ardevon-check: loads a city and its buildings with the program's loaders and reports,
// one line each, what is wrong with them: the loaders' messages, then faults of the road
// network, the buildings and the traffic lights that the loaders accept.
// Exit status: 0 clean, 1 problems found, 2 a file cannot be read (or is no regular file).
#include <cstdio>
#include <string>

#include "city/City.h"
#include "city/CityCheck.h"
#include "tools/CityFiles.h"

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '\0') {
        std::fprintf(stderr, "usage: ardevon-check CITY | PATH.city\n");
        return CityCheck::statusUnreadable;
    }
    const CityFiles files(argv[1]);
    City city;
    CityCheck check;
    const int status = check.checkFiles(files.cityPath(), files.buildingsPath(), city);
    for (const std::string& problem : check.problems())
        std::printf("%s\n", problem.c_str());
    std::fflush(stdout);
    return status;
}
