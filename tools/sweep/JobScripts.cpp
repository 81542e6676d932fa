/*
 * Turns the argument lists of runs into shell text for a job array. line() passes each argument
 * through shellWord() and joins them with spaces, and sbatch() writes a script whose task takes
 * one such line by its number and gives it to a new bash, which undoes the quoting.
 */
#include "tools/sweep/JobScripts.h"

std::string JobScripts::shellWord(const std::string& word) {
    const char* safe = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-+=./:,@%";
    // An empty word has no unsafe character either, but unquoted it would vanish from the command,
    // so it goes on and becomes ''.
    if (!word.empty() && word.find_first_not_of(safe) == std::string::npos)
        return word;
    std::string quoted = "'";
    // Within single quotes only the quote itself needs care: close, add an escaped quote, open
    // again, so it's becomes 'it'\''s'.
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string JobScripts::line(const std::vector<std::string>& command) {
    std::string text;
    for (const std::string& word : command)
        text += (text.empty() ? "" : " ") + shellWord(word);
    return text + " >/dev/null";
}

std::string JobScripts::sbatch(const std::string& jobsPath, size_t jobs) {
    const std::string count = std::to_string(jobs);
    // Tasks count from 1 because sed numbers lines from 1: three jobs give --array=1-3.
    return "#!/bin/bash\n"
           "# The runs of an Ardevon sweep as a Slurm job array: task N runs line N of\n"
           "# " +
           jobsPath +
           ".\n"
           "#   sbatch " +
           shellWord(jobsPath.substr(0, jobsPath.rfind('/') + 1) + sbatchFile) +
           "\n"
           "# then, when the tasks have ended, ardevon-sweep --collect on the sweep's folder.\n"
           "# The paths must be the same on the nodes (a shared file system). To run at most\n"
           "# K tasks at once: sbatch --array=1-" +
           count +
           "%K ...\n"
           "#SBATCH --job-name=ardevon-sweep\n"
           "#SBATCH --array=1-" +
           count +
           "\n"
           "#SBATCH --ntasks=1\n"
           "#SBATCH --cpus-per-task=1\n"
           "set -euo pipefail\n"
           "line=$(sed -n \"${SLURM_ARRAY_TASK_ID}p\" " +
           shellWord(jobsPath) +
           ")\n"
           "if [ -z \"$line\" ]; then\n"
           "    echo \"no job ${SLURM_ARRAY_TASK_ID} in " +
           jobsPath +
           "\" >&2\n"
           "    exit 1\n"
           "fi\n"
           "exec bash -c \"$line\"\n";
}
