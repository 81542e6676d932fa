// Where a program finds its run-time data, the maps/ and gfx/ folders: in the working
// directory first, as a program started from the repository root expects, then in the
// folder the installation put them in.
#pragma once

#include <string>
#include <vector>

class DataFolders {
  public:
    // The working directory, then the installed data folder compiled into the programs.
    DataFolders();
    // The given folders, tried in this order; "" is the working directory.
    DataFolders(std::string workingDir, std::string installedDir);

    // The folder that holds name ("maps", "gfx") as a prefix ending in '/': "maps/" when it
    // is in the working directory, INSTALLED/maps/ when only the installation has it, and
    // "maps/" when neither has it, so that messages name the path a user expects.
    std::string folder(const std::string& name) const;
    // Every folder that holds name, the working directory's first, as prefixes ending in
    // '/'; empty when neither has it.
    std::vector<std::string> folders(const std::string& name) const;

    // The data folder of an installation: share/ardevon beside the running program's
    // bin/ when there is one, otherwise the one the build was configured to install into.
    static std::string installedDir();

  private:
    std::string workingDir_;
    std::string installedDir_;
};
