/*
 * Drives a window by running xdotool on the given display. findWindow supplies the id the other
 * functions take, and for id 0 they return at once without running anything. A drag or a series of
 * clicks is one xdotool command line with its steps and pauses chained, so the whole gesture runs
 * in a single process.
 */
#include "support/WindowInput.h"

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "support/ChildProcess.h"

namespace {

constexpr int xdotoolMs = 10000;
constexpr int searchMs = 5000;

std::vector<std::string> splitWords(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// Puts a backslash before each character that is special in a regular expression, so that a title
// is matched literally: "a.b" becomes "a\.b".
std::string regexQuoted(const std::string& text) {
    std::string quoted;
    for (char c : text) {
        if (std::strchr("\\^$.|?*+()[]{}", c))
            quoted += '\\';
        quoted += c;
    }
    return quoted;
}

} // namespace

unsigned long findWindow(const std::string& display, const std::string& title) {
    std::string found;
    // --name searches for a pattern anywhere in the title; the anchors make it match the whole
    // title, so that "Ardevon" does not find "Ardevon 2".
    runCommand({"xdotool", "search", "--onlyvisible", "--name", "^" + regexQuoted(title) + "$"},
               display, &found, searchMs);
    std::istringstream ids(found);
    unsigned long id = 0;
    // Of several matches the first id printed is taken. With no output the extraction fails and
    // the result is 0.
    return ids >> id ? id : 0;
}

WindowGeometry windowGeometry(const std::string& display, unsigned long window) {
    WindowGeometry g;
    std::string text;
    if (window == 0 ||
        !runCommand({"xdotool", "getwindowgeometry", "--shell", std::to_string(window)}, display,
                    &text, xdotoolMs))
        return g;
    // With --shell the answer is lines such as WIDTH=640; names not listed below are passed over.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string name = line.substr(0, eq);
        const int value = std::atoi(line.c_str() + eq + 1);
        if (name == "X")
            g.x = value;
        else if (name == "Y")
            g.y = value;
        else if (name == "WIDTH")
            g.width = value;
        else if (name == "HEIGHT")
            g.height = value;
    }
    return g;
}

bool sendKeys(const std::string& display, unsigned long window, const std::string& keys) {
    if (window == 0)
        return false;
    const std::string id = std::to_string(window);
    // The key command below names no window, so the keys go to whichever has the focus. --sync
    // waits for the focus to arrive before they are sent.
    if (!runCommand({"xdotool", "windowfocus", "--sync", id}, display, nullptr, xdotoolMs))
        return false;
    std::vector<std::string> argv{"xdotool", "key", "--delay", "40"};
    for (const std::string& k : splitWords(keys))
        argv.push_back(k);
    return runCommand(argv, display, nullptr, xdotoolMs);
}

bool dragPointer(const std::string& display, unsigned long window, int x0, int y0, int x1, int y1,
                 int steps) {
    if (window == 0)
        return false;
    const std::string id = std::to_string(window);
    // Avoids a division by zero below and leaves at least one move, the one to the end point.
    if (steps < 1)
        steps = 1;
    std::vector<std::string> argv{
        "xdotool",          "mousemove", "--window", id,          std::to_string(x0),
        std::to_string(y0), "sleep",     "0.05",     "mousedown", "1"};
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing keeps rounding errors from adding up, and the last step
        // lands exactly on the end: from 10 to 25 in 4 steps, x is 13, 17, 21 and 25.
        const int x = x0 + (x1 - x0) * i / steps;
        const int y = y0 + (y1 - y0) * i / steps;
        argv.insert(argv.end(), {"sleep", "0.04", "mousemove", "--window", id, std::to_string(x),
                                 std::to_string(y)});
    }
    argv.insert(argv.end(), {"sleep", "0.05", "mouseup", "1"});
    return runCommand(argv, display, nullptr, xdotoolMs);
}

bool clickPointer(const std::string& display, unsigned long window, int x, int y, int button,
                  int count) {
    if (window == 0)
        return false;
    const std::string id = std::to_string(window);
    std::vector<std::string> argv{"xdotool",         "mousemove",       "--window", id,
                                  std::to_string(x), std::to_string(y), "sleep",    "0.05"};
    // A count of 0 only moves the pointer.
    for (int i = 0; i < count; ++i)
        argv.insert(argv.end(), {"click", std::to_string(button), "sleep", "0.03"});
    return runCommand(argv, display, nullptr, xdotoolMs);
}
