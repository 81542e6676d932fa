/*
 * Makes a uniquely named folder under the system's temporary directory and deletes the whole tree
 * in the destructor. file() and write() take names relative to that folder, while read() is static
 * and takes the path as given, so it also serves files elsewhere.
 */
#include "support/ScratchDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
    // mkdtemp fills in the six X's in place, so it needs a writable buffer.
    std::string pattern = (fs::temp_directory_path() / "ardevon-test-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    path_ = made ? made : pattern;
}

ScratchDir::~ScratchDir() {
    // With an error_code, remove_all reports a failure there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string ScratchDir::file(const std::string& name) const {
    return path_ + "/" + name;
}

std::string ScratchDir::write(const std::string& name, const std::string& contents) const {
    const std::string full = file(name);
    fs::create_directories(fs::path(full).parent_path());
    std::ofstream out(full, std::ios::binary);
    out << contents;
    return full;
}

std::string ScratchDir::read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string sourceDir() {
    return ARDEVON_SOURCE_DIR;
}
std::string binaryDir() {
    return ARDEVON_BINARY_DIR;
}
