// The command line of every Ardevon program, read by one parser (CLI11) so that help,
// version and mistakes read alike: --help and --version answer on standard output with
// status 0; anything the program does not accept is one line on standard error with
// status 2, before the program does anything else.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

class CommandLine {
  public:
    static constexpr int statusGoOn = -1;
    static constexpr int statusUsage = 2;

    // command: the program's file name ("ardevon-sim"); description: one line on what it
    // does, printed under the usage line of --help.
    CommandLine(const std::string& command, const std::string& description);

    // Where the program declares its options and arguments.
    CLI::App& app() { return app_; }

    // Reads the arguments after the program name. Returns statusGoOn when the program is
    // to run; otherwise the status to exit with, the answer already written to out (help,
    // version) or err (the one-line usage error).
    int parse(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    // The same on the process's own arguments and streams.
    int parse(int argc, char** argv);

    // A mistake the parser cannot see (values that do not fit together), written as the
    // parser writes its own; returns statusUsage.
    int usageError(const std::string& message, std::ostream& err) const;

    // Vehicle i of a run is placed at elapsed time seed + i, which must stay an int: the
    // usage error when seed + vehicles - 1 passes INT_MAX, else statusGoOn.
    int checkSeedAndVehicles(long long seed, long long vehicles, std::ostream& err) const;

    // Refuses an empty value (a file or folder name), saying "needs <what>".
    static CLI::Validator notEmpty(const std::string& what);

    // "<command> (Ardevon) 1.0 b030520"
    std::string versionLine() const;

  private:
    std::string command_;
    CLI::App app_;
};
