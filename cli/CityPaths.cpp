/*
 * Turns a name or a .city path into the paths of a city file and its buildings file, with find()
 * trying resolve() on one maps folder after another until the city file is a regular file.
 */
#include "cli/CityPaths.h"

#include <sys/stat.h>

#include "cli/DataFolders.h"

namespace {
const std::string cityExtension = ".city";
const std::string buildingsExtension = ".gcity";
} // namespace

CityPaths CityPaths::resolve(const std::string& nameOrPath, const std::string& mapsFolder) {
    const size_t n = nameOrPath.size();
    const size_t e = cityExtension.size();
    // ".city" alone is a name, not a path with an empty stem.
    if (n > e && nameOrPath.compare(n - e, e, cityExtension) == 0) {
        // "maps/small.city" has the stem "maps/small" and so gives "maps/small.gcity"; mapsFolder
        // plays no part.
        const std::string stem = nameOrPath.substr(0, n - e);
        return {nameOrPath, stem + buildingsExtension};
    }
    return {mapsFolder + nameOrPath + cityExtension, mapsFolder + nameOrPath + buildingsExtension};
}

CityPaths CityPaths::find(const std::string& nameOrPath, const DataFolders& folders) {
    for (const std::string& maps : folders.folders("maps")) {
        const CityPaths paths = resolve(nameOrPath, maps);
        struct stat info;
        // Only the city file is tested; the buildings path may name a file that does not exist.
        if (stat(paths.city.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            return paths;
    }
    return resolve(nameOrPath, folders.folder("maps"));
}
