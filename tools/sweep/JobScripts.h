// The runs of a sweep as commands for other machines: one shell line per run, each
// complete in itself (absolute paths, every setting) and writing only its own record;
// jobs.txt holds them one per line, and sweep.sbatch runs line N of it as task N of a
// Slurm job array.
#pragma once

#include <string>
#include <vector>

class JobScripts {
  public:
    static constexpr const char* jobsFile = "jobs.txt";
    static constexpr const char* sbatchFile = "sweep.sbatch";

    // A word for the shell: quoted unless it is made of safe characters only.
    static std::string shellWord(const std::string& word);
    // The command as one shell line, its standard output thrown away.
    static std::string line(const std::vector<std::string>& command);
    static std::string sbatch(const std::string& jobsPath, size_t jobs);
};
