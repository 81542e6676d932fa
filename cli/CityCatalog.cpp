/*
 * Scans folders for city files, reads a grid size from the head of each and keeps the result as a
 * list for lookups by name. The constructor takes the folders in the order given, and each
 * folder's entries are sorted on their own before they are appended. A name already taken by an
 * earlier folder is dropped, so the folder order decides which file a name means. find() and
 * describe() then work from memory and do not go back to the disk.
 */
#include "cli/CityCatalog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>

#include "cli/DataFolders.h"

namespace {

const std::string cityExtension = ".city";
const std::string buildingsExtension = ".gcity";
// The header's record sits in the first few tokens; no more of a large file is read.
constexpr size_t headerBytes = 512;
constexpr int largestSide = 255; // the map files' limit; a larger number is no size

bool regularFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<std::string> tokens(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    // A text that does not end in white space still holds its last word here.
    if (!word.empty())
        words.push_back(word);
    return words;
}

// Three digits at most keep atoi from overflowing. "255" passes; "256", "1000" and "-24" are
// refused. Since value is written before the limit is tested, it may hold a refused number.
bool side(const std::string& word, int& value) {
    if (word.empty() || word.size() > 3)
        return false;
    for (char c : word)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    value = std::atoi(word.c_str());
    return value <= largestSide;
}

std::string lowered(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The .city files of one folder, sorted as the catalog lists them.
std::vector<CityEntry> folderEntries(const std::string& folder, bool local) {
    std::vector<CityEntry> found;
    // An empty prefix means the current directory, which opendir needs spelled as ".".
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return found;
    while (const dirent* item = readdir(dir)) {
        const std::string file = item->d_name;
        const size_t n = file.size();
        const size_t e = cityExtension.size();
        // The length test drops a file called just ".city", whose name would be empty, and keeps n
        // - e from wrapping below zero.
        if (n <= e || file.compare(n - e, e, cityExtension) != 0)
            continue;
        CityEntry entry;
        entry.name = file.substr(0, n - e);
        entry.cityPath = folder + file;
        entry.buildingsPath = folder + entry.name + buildingsExtension;
        entry.local = local;
        // A folder whose name ends in .city is passed over here; stat follows links, so a link to
        // a regular file counts.
        if (!regularFile(entry.cityPath))
            continue;
        // When the header cannot be read the sizes stay 0 and the entry is still listed, ahead of
        // larger grids.
        CityCatalog::readGridSize(entry.cityPath, entry.width, entry.height);
        found.push_back(entry);
    }
    closedir(dir);
    // readdir promises no order, so the list is sorted by number of cells: 24 x 24 (576) comes
    // before 30 x 20 (600). Equal counts fall back to the name.
    std::sort(found.begin(), found.end(), [](const CityEntry& a, const CityEntry& b) {
        const long cellsA = static_cast<long>(a.width) * a.height;
        const long cellsB = static_cast<long>(b.width) * b.height;
        return cellsA != cellsB ? cellsA < cellsB : a.name < b.name;
    });
    return found;
}

} // namespace

CityCatalog::CityCatalog(const std::vector<std::string>& mapsFolders) {
    for (size_t i = 0; i < mapsFolders.size(); ++i) {
        for (CityEntry& entry : folderEntries(mapsFolders[i], i == 0)) {
            // Names are compared with their case, so "Small" and "small" from two folders are both
            // kept.
            const bool hidden =
                std::any_of(entries_.begin(), entries_.end(),
                            [&entry](const CityEntry& e) { return e.name == entry.name; });
            if (!hidden)
                entries_.push_back(std::move(entry));
        }
    }
}

CityCatalog::CityCatalog(const DataFolders& folders) : CityCatalog(folders.folders("maps")) {}

const CityEntry* CityCatalog::find(const std::string& name) const {
    for (const CityEntry& entry : entries_)
        if (entry.name == name)
            return &entry;
    // Reached only when no name matches exactly. Of several names differing in case alone, the
    // first in the list wins.
    const std::string wanted = lowered(name);
    for (const CityEntry& entry : entries_)
        if (lowered(entry.name) == wanted)
            return &entry;
    return nullptr;
}

std::string CityCatalog::describe(const CityEntry& entry) {
    if (entry.width == 0 || entry.height == 0)
        return entry.name + "  ?";
    return entry.name + "  " + std::to_string(entry.width) + " x " + std::to_string(entry.height);
}

bool CityCatalog::readGridSize(const std::string& cityPath, int& width, int& height) {
    FILE* file = std::fopen(cityPath.c_str(), "rb");
    if (!file)
        return false;
    std::string head(headerBytes, '\0');
    // Shrinks the buffer to the bytes read, so a short file leaves no padding of null characters
    // in its last word.
    head.resize(std::fread(&head[0], 1, head.size(), file));
    std::fclose(file);
    // "[Globals]" name width height, after any words before it (a provenance line); the
    // last token may be cut by the read.
    const std::vector<std::string> words = tokens(head);
    const auto globals = std::find(words.begin(), words.end(), "[Globals]");
    // Needs one word beyond the height, which proves that the height was not the word cut by the
    // read: a cut "128" could pass as "12". A missing header leaves globals at the end, a distance
    // of 0.
    if (words.end() - globals < 5)
        return false;
    // Read into locals so that the caller's width and height change only when both are good.
    int w = 0;
    int h = 0;
    if (!side(globals[2], w) || !side(globals[3], h))
        return false;
    width = w;
    height = h;
    return true;
}
