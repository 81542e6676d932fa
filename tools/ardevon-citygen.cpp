// ardevon-citygen: makes a town-like city of any size up to 255 x 255 cells and writes its
// city file and buildings file. The same arguments always give the same bytes.
//
//   ardevon-citygen --width W --height H --seed S --name NAME [--out DIR]
//
// writes DIR/NAME.city and DIR/NAME.gcity (DIR defaults to maps, made when missing) and
// prints one summary line. The town itself is TownGenerator's; this is its command line. The two
// files replace the earlier pair together or not at all.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cli/CommandLine.h"
#include "tools/citygen/TownGenerator.h"
#include "tools/common/FileSet.h"

namespace {

constexpr int minSide = TownGenerator::minSide;
constexpr int maxSide = TownGenerator::maxSide;
constexpr size_t maxNameLength = 29; // a token of the map files

struct Options {
    int width = 0;
    int height = 0;
    uint64_t seed = 0;
    std::string name;
    std::string out = "maps";
};

// The name becomes part of two file paths and the city's one-token name, so it is held to
// plain characters: no separators, no dots, no blanks.
bool validName(const std::string& name) {
    if (name.empty() || name.size() > maxNameLength) {
        return false;
    }
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!plain) {
            return false;
        }
    }
    return true;
}

// Reads the command line into options; returns CommandLine::statusGoOn to run, or the
// status to exit with after help, version or a usage error.
int parse(int argc, char** argv, Options& options) {
    CommandLine line("ardevon-citygen", "Makes a town-like city and writes DIR/NAME.city and "
                                        "DIR/NAME.gcity; the same arguments give the same files.");
    CLI::App& app = line.app();
    const std::string side = "Cells, " + std::to_string(minSide) + " to " + std::to_string(maxSide);
    app.add_option("--width", options.width, side)
        ->type_name("W")
        ->required()
        ->check(CLI::Range(minSide, maxSide));
    app.add_option("--height", options.height, side)
        ->type_name("H")
        ->required()
        ->check(CLI::Range(minSide, maxSide));
    app.add_option("--seed", options.seed, "A whole number; another seed, another town")
        ->type_name("S")
        ->required()
        ->check(CLI::Validator(
            [](std::string& text) {
                return !text.empty() && text[0] >= '0' && text[0] <= '9' ? std::string()
                                                                         : "needs a whole number";
            },
            "", "whole number"));
    app.add_option("--name", options.name,
                   "1 to " + std::to_string(maxNameLength) + " letters, digits, '-' or '_'")
        ->type_name("NAME")
        ->required()
        ->check(CLI::Validator(
            [](std::string& name) {
                return validName(name) ? std::string()
                                       : "needs 1 to " + std::to_string(maxNameLength) +
                                             " letters, digits, '-' or '_'";
            },
            "", "plain name"));
    app.add_option("--out", options.out, "Folder to write into (default maps)")
        ->type_name("DIR")
        ->check(CommandLine::notEmpty("a folder"));
    return line.parse(argc, argv);
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    const int usage = parse(argc, argv, options);
    if (usage != CommandLine::statusGoOn)
        return usage;
    TownGenerator town(options.width, options.height, options.seed);
    std::string problem;
    if (!town.build(problem)) {
        std::fprintf(stderr, "ardevon-citygen: internal fault, %s\n", problem.c_str());
        return 1;
    }
    // The folder is made when missing, as a fresh checkout or install has no maps/ of its own.
    std::error_code made;
    std::filesystem::create_directories(options.out, made);
    if (made) {
        std::fprintf(stderr, "ardevon-citygen: cannot make folder %s: %s\n", options.out.c_str(),
                     made.message().c_str());
        return 1;
    }
    const std::string base = options.out + "/" + options.name;
    const std::string provenance = "made-by ardevon-citygen --width " +
                                   std::to_string(options.width) + " --height " +
                                   std::to_string(options.height) + " --seed " +
                                   std::to_string(options.seed) + " --name " + options.name;
    FileSet files("ardevon-citygen");
    if (!files.add(base + ".city", town.cityText(options.name, provenance)) ||
        !files.add(base + ".gcity", town.buildingsText(provenance)) || !files.commit()) {
        return 1;
    }
    std::fputs(town.summary(options.name).c_str(), stdout);
    return 0;
}
