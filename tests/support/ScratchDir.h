// A fresh folder under the system's temporary directory, removed with its contents when
// the object goes; for tests that write files.
#pragma once

#include <string>

class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    // path() + "/" + name
    std::string file(const std::string& name) const;
    // Writes text (or bytes) to path() + "/" + name, making folders as needed; returns the
    // full path.
    std::string write(const std::string& name, const std::string& contents) const;
    // The whole contents of a file, or empty when it cannot be read.
    static std::string read(const std::string& path);

  private:
    std::string path_;
};

// The repository's root folder (where maps/ and gfx/ live).
std::string sourceDir();
// The build folder (where ardevon and the tools are built).
std::string binaryDir();
