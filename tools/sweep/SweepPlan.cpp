/*
 * Expands a sweep request into a flat list of runs and carries that list to and from CSV. make()
 * first loads each city for its road cell count and a distinct file stem, then turns densities
 * into vehicle counts and crosses them with rules and seeds. csv() and parse() share one header,
 * whose column order the field indices in parse() rely on. Both make() and parse() clear the old
 * runs first and may leave a partial list when they fail, so use runs() only after true.
 */
#include "tools/sweep/SweepPlan.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "city/City.h"
#include "tools/CityFiles.h"
#include "tools/sweep/CsvText.h"

namespace {

// parse() compares the first row with this list and reads the fields by position, so a change of
// order here must be made in csv() and parse() as well.
const std::vector<std::string> planHeader = {
    "city", "city_file", "road_cells", "rules", "density", "vehicles", "seed", "frames", "result"};

struct PlannedCity {
    std::string name;
    std::string file;
    long roadCells;
    std::string stem; // in the result files' names
};

// A path that cannot be resolved is returned unchanged.
std::string absolutePath(const std::string& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        return path;
    std::string text = resolved;
    std::free(resolved);
    return text;
}

// The file's name without folder or extension, kept to letters, digits, '-' and '_'.
std::string stemOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A dot in first place is no extension: "town.city" gives "town", while ".city" keeps its text
    // and becomes "_city".
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name = name.substr(0, dot);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
            c = '_';
    return name.empty() ? "city" : name;
}

// Six significant digits at most, without trailing zeros: 0.25 stays "0.25" and 1.0/3 becomes
// "0.333333".
std::string densityText(double density) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", density);
    return text;
}

// The number must fill the whole text: "12x" stops at the x and is refused. Empty text is refused
// beforehand, because strtol would leave end at the terminator and it would pass as 0.
bool parseLong(const std::string& text, long* value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    *value = std::strtol(text.c_str(), &end, 10);
    return *end == '\0';
}

} // namespace

bool SweepPlan::make(const SweepRequest& request, std::string* error) {
    runs_.clear();
    std::vector<PlannedCity> cities;
    std::map<std::string, int> stems;
    for (const std::string& name : request.cities) {
        CityFiles files(name);
        City city;
        if (!files.loadCity(city)) {
            const std::vector<std::string> messages = files.messages();
            *error = "cannot load city " + name + (messages.empty() ? "" : ": " + messages.front());
            return false;
        }
        PlannedCity planned{name, absolutePath(files.cityPath()),
                            static_cast<long>(city.roadCells().size()), stemOf(name)};
        if (planned.roadCells == 0) {
            *error = "city " + name + " has no road cells";
            return false;
        }
        // Two cities of one name in different folders keep their results apart.
        const int seen = stems[planned.stem]++;
        // The first city of a stem keeps it and the next gets a number: a/town.city and
        // b/town.city give "town" and "town-2".
        if (seen > 0)
            planned.stem += "-" + std::to_string(seen + 1);
        cities.push_back(planned);
    }

    for (const PlannedCity& city : cities) {
        // The densities asked for, then the vehicle counts, each once.
        std::vector<std::pair<std::string, long>> loads;
        for (double density : request.densities) {
            // A thin density on a small city still gets one vehicle: 0.001 of 300 cells is 0.3,
            // which rounds to 0 and is raised to 1. The run keeps the density asked for as its
            // text, not the one the rounded count amounts to.
            const long vehicles =
                std::max(1L, std::lround(density * static_cast<double>(city.roadCells)));
            loads.emplace_back(densityText(density), vehicles);
        }
        for (long vehicles : request.vehicles) {
            // A density of at most 1 cannot ask for more vehicles than cells, but a plain count
            // can, so it is checked here, against each city.
            if (vehicles > city.roadCells) {
                *error = "city " + city.name + " has room for " + std::to_string(city.roadCells) +
                         " vehicles, not " + std::to_string(vehicles);
                return false;
            }
            loads.emplace_back(
                densityText(static_cast<double>(vehicles) / static_cast<double>(city.roadCells)),
                vehicles);
        }
        for (const std::string& rules : request.rules) {
            for (const auto& load : loads) {
                for (long seed : request.seeds) {
                    // Vehicle i is placed at elapsed time seed + i, which must stay an int.
                    if (seed > INT_MAX - (load.second - 1)) {
                        *error = "seed " + std::to_string(seed) + " plus " +
                                 std::to_string(load.second) + " vehicles exceeds " +
                                 std::to_string(INT_MAX);
                        return false;
                    }
                    SweepRun run;
                    run.city = city.name;
                    run.cityFile = city.file;
                    run.roadCells = city.roadCells;
                    run.rules = rules;
                    run.density = load.first;
                    run.vehicles = load.second;
                    run.seed = seed;
                    run.frames = request.frames;
                    // The name holds the vehicle count instead of the density, so it needs no
                    // decimal point and tells what was really run.
                    run.resultName = city.stem + "-" + rules + "-n" + std::to_string(load.second) +
                                     "-s" + std::to_string(seed) + "-f" +
                                     std::to_string(request.frames) + ".result";
                    runs_.push_back(run);
                }
            }
        }
    }
    return true;
}

std::string SweepPlan::csv() const {
    std::string text = CsvText::row(planHeader);
    for (const SweepRun& run : runs_)
        text += CsvText::row({run.city, run.cityFile, std::to_string(run.roadCells), run.rules,
                              run.density, std::to_string(run.vehicles), std::to_string(run.seed),
                              std::to_string(run.frames), run.resultName});
    return text;
}

bool SweepPlan::parse(const std::string& text, std::string* error) {
    runs_.clear();
    std::vector<std::vector<std::string>> rows;
    if (!CsvText::parse(text, rows, error))
        return false;
    if (rows.empty() || rows.front() != planHeader) {
        *error = "not a sweep's plan (its first line differs)";
        return false;
    }
    // Row 0 is the header, so row i is reported as line i + 1. One bad row refuses the whole plan.
    for (size_t i = 1; i < rows.size(); ++i) {
        const std::vector<std::string>& row = rows[i];
        SweepRun run;
        // The size test comes first because the others index into the row, and the empty test
        // comes before row[8][0]. The result name is later joined to the runs folder, so a slash
        // or a leading dot is refused: "../x" would lead outside, and dotted names are used for
        // temporaries.
        const bool good = row.size() == planHeader.size() && parseLong(row[2], &run.roadCells) &&
                          parseLong(row[5], &run.vehicles) && parseLong(row[6], &run.seed) &&
                          parseLong(row[7], &run.frames) && !row[8].empty() &&
                          row[8].find('/') == std::string::npos && row[8][0] != '.';
        if (!good) {
            *error = "line " + std::to_string(i + 1) + " is no planned run";
            return false;
        }
        run.city = row[0];
        run.cityFile = row[1];
        run.rules = row[3];
        run.density = row[4];
        run.resultName = row[8];
        runs_.push_back(run);
    }
    return true;
}
