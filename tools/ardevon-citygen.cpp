// ardevon-citygen: makes a town-like city of any size up to 255 x 255 cells and writes its
// city file and buildings file. The same arguments always give the same bytes.
//
//   ardevon-citygen --width W --height H --seed S --name NAME [--out DIR]
//
// writes DIR/NAME.city and DIR/NAME.gcity (DIR defaults to maps) and prints one summary
// line. The town itself is TownGenerator's; this is its command line. The two files
// replace the earlier pair together or not at all.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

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

void usage() {
    std::fprintf(stderr,
                 "usage: ardevon-citygen --width W --height H --seed S --name NAME [--out DIR]\n"
                 "  W and H from %d to %d cells; S a whole number; NAME up to %zu letters,\n"
                 "  digits, '-' or '_'; writes DIR/NAME.city and DIR/NAME.gcity (DIR: maps)\n",
                 minSide, maxSide, maxNameLength);
}

bool readNumber(const char* text, uint64_t limit, uint64_t& value) {
    if (!text || *text < '0' || *text > '9') {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(text, &end, 10);
    if (errno != 0 || *end != '\0' || parsed > limit) {
        return false;
    }
    value = parsed;
    return true;
}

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

bool parse(int argc, char** argv, Options& options) {
    bool haveWidth = false, haveHeight = false, haveSeed = false;
    // Every flag takes one value.
    for (int k = 1; k < argc; k += 2) {
        const std::string flag = argv[k];
        const char* value = k + 1 < argc ? argv[k + 1] : nullptr;
        uint64_t number = 0;
        if (flag == "--width" || flag == "--height") {
            if (!readNumber(value, maxSide, number) || number < minSide) {
                std::fprintf(stderr, "ardevon-citygen: %s needs a number from %d to %d\n",
                             flag.c_str(), minSide, maxSide);
                return false;
            }
            (flag == "--width" ? options.width : options.height) = static_cast<int>(number);
            (flag == "--width" ? haveWidth : haveHeight) = true;
        } else if (flag == "--seed") {
            if (!readNumber(value, UINT64_MAX, number)) {
                std::fprintf(stderr, "ardevon-citygen: --seed needs a whole number\n");
                return false;
            }
            options.seed = number;
            haveSeed = true;
        } else if (flag == "--name") {
            if (!value || !validName(value)) {
                std::fprintf(stderr,
                             "ardevon-citygen: --name needs 1 to %zu letters, digits, "
                             "'-' or '_'\n",
                             maxNameLength);
                return false;
            }
            options.name = value;
        } else if (flag == "--out") {
            if (!value || !*value) {
                std::fprintf(stderr, "ardevon-citygen: --out needs a folder\n");
                return false;
            }
            options.out = value;
        } else {
            std::fprintf(stderr, "ardevon-citygen: unknown argument %s\n", flag.c_str());
            return false;
        }
    }
    if (!haveWidth || !haveHeight || !haveSeed || options.name.empty()) {
        std::fprintf(stderr, "ardevon-citygen: --width, --height, --seed and --name are "
                             "needed\n");
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        usage();
        return 2;
    }
    TownGenerator town(options.width, options.height, options.seed);
    std::string problem;
    if (!town.build(problem)) {
        std::fprintf(stderr, "ardevon-citygen: internal fault, %s\n", problem.c_str());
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
