/*
 * Wraps a CLI11 parser so that the outcome of reading the arguments becomes a status number, with
 * any text written to a given stream. The constructor installs the help layout and the version and
 * help flags; a program adds its own options through app() before it calls parse(). CLI11 reports
 * help, version and mistakes by throwing, and parse() turns these exceptions into text and status.
 * Checks made after parsing share usageError(), so their messages have the same form.
 */
#include "cli/CommandLine.h"

#include <algorithm>
#include <climits>
#include <iostream>

#include "cli/ProgramInfo.h"

namespace {

// CLI11 lays the help out as a description line first; the usage line leads instead, so
// that the first line of --help says how the program is called.
class UsageFirstFormatter : public CLI::Formatter {
  public:
    std::string make_help(const CLI::App* app, std::string name,
                          CLI::AppFormatMode mode) const override {
        std::string usage = make_usage(app, name);
        std::string description = make_description(app);
        std::string rest = make_positionals(app) + make_groups(app, mode) + make_footer(app);
        return usage + description + rest;
    }
};

// One line: CLI11's messages are single sentences, but a stray line end is folded.
std::string oneLine(std::string text) {
    // Line ends become blanks first, so the loop below also removes those at the end of the text.
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

} // namespace

CommandLine::CommandLine(const std::string& command, const std::string& description)
    : command_(command), app_(description, command) {
    app_.formatter(std::make_shared<UsageFirstFormatter>());
    app_.set_version_flag("--version", versionLine(),
                          "Print the name, version and build, then exit");
    app_.set_help_flag("-h,--help", "Print this help, then exit");
}

std::string CommandLine::versionLine() const {
    return command_ + " (" + programName + ") " + programVersion + " " + programBuild;
}

int CommandLine::parse(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // CLI11 takes its arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    // The help and version exceptions derive from CLI::ParseError, so its handler must stay last;
    // placed first it would answer --help with a usage error.
    try {
        app_.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << app_.help();
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        out << app_.help("", CLI::AppFormatMode::All);
        return 0;
    } catch (const CLI::CallForVersion& version) {
        out << version.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& error) {
        return usageError(error.what(), err);
    }
    return statusGoOn;
}

int CommandLine::usageError(const std::string& message, std::ostream& err) const {
    err << command_ << ": " << oneLine(message) << " (see " << command_ << " --help)\n";
    return statusUsage;
}

int CommandLine::checkSeedAndVehicles(long long seed, long long vehicles, std::ostream& err) const {
    // The last vehicle takes seed + vehicles - 1, so with 3 vehicles the largest seed is
    // 2147483645. Subtracting from INT_MAX avoids a sum that could itself overflow. With no
    // vehicles any seed passes.
    if (vehicles > 0 && seed > INT_MAX - (vehicles - 1))
        return usageError("--seed plus --vehicles exceeds " + std::to_string(INT_MAX), err);
    return statusGoOn;
}

int CommandLine::parse(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is the program name.
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    const int status = parse(args, std::cout, std::cerr);
    std::cout.flush();
    return status;
}

CLI::Validator CommandLine::notEmpty(const std::string& what) {
    // CLI11 takes an empty string from a validator as acceptance and other text as the error. The
    // lambda copies what, as it runs after this call has returned.
    return CLI::Validator(
        [what](std::string& value) { return value.empty() ? "needs " + what : std::string(); }, "",
        "not empty");
}
