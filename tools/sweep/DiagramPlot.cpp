/*
 * Draws the diagram by running gnuplot as a child process fed through a pipe. start() makes a
 * temporary folder, launches gnuplot and warms it up; draw() writes the data file, sends the
 * script, waits for gnuplot to end and moves the checked picture into place. The process and the
 * folder belong to the object: finish() ends the one and removeWork() deletes the other, in that
 * order, since gnuplot uses files in the folder. Each process draws one diagram, so a later draw()
 * starts a new one.
 */
#include "tools/sweep/DiagramPlot.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int pictureWidth = 1000;
constexpr int pictureHeight = 1100;
constexpr double percent = 100.0;
constexpr int warmWidth = 160; // smaller draws warn of the font's size
constexpr int warmHeight = 120;

// A gnuplot string in single quotes, which know no escapes but a doubled quote.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += '\'';
        out += c;
    }
    return out + "'";
}

// Gives "out" for out/a.png, "." for a.png and "/" for /a.png.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Whether the file is a whole PNG picture: its signature first and its end chunk last.
bool isWholePng(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    unsigned char head[8] = {};
    char tail[8] = {};
    // A PNG's closing chunk ends with its type, IEND, and a four-byte checksum, so the type is the
    // first half of the last 8 bytes. A file shorter than that fails the seek or a read.
    const bool read = std::fread(head, 1, sizeof head, file) == sizeof head &&
                      std::fseek(file, -8, SEEK_END) == 0 &&
                      std::fread(tail, 1, sizeof tail, file) == sizeof tail;
    std::fclose(file);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return read && std::memcmp(head, signature, sizeof head) == 0 &&
           std::memcmp(tail, "IEND", 4) == 0;
}

bool writeText(const std::string& path, const std::string& text) {
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose() comes first so that the file is closed even after a short write, and because
    // buffered text may fail only then.
    return std::fclose(file) == 0 && written;
}

} // namespace

std::string DiagramPlot::terminal() {
    return "set terminal pngcairo size " + std::to_string(pictureWidth) + "," +
           std::to_string(pictureHeight) + " font 'sans,11'\n";
}

// The columns are density in percent, then mean, least and most of the flow, then the same of the
// speed; a density of 0.25 is written as 25. script() picks columns by number, so the two must
// change together.
std::string DiagramPlot::data(const std::vector<DiagramSeries>& series) {
    std::string text;
    char line[256];
    for (const DiagramSeries& s : series) {
        text += "# " + s.city + ", " + s.rules + "\n";
        for (const DiagramPoint& p : s.points) {
            std::snprintf(line, sizeof line, "%.6g %.6f %.6f %.6f %.6f %.6f %.6f\n",
                          p.density * percent, p.flow.mean, p.flow.min, p.flow.max, p.speed.mean,
                          p.speed.min, p.speed.max);
            text += line;
        }
        // Two blank lines end a gnuplot data set, which lets script() address series i as index i.
        text += "\n\n"; // the next index
    }
    return text;
}

std::string DiagramPlot::script(const std::vector<DiagramSeries>& series, const std::string& data,
                                const std::string& output) {
    // Names are kept in order of first appearance, and their positions become the style numbers.
    // For the series A/lane, A/box, B/lane, the third gets colour 2 with dash 1 and point 5, the
    // second colour 1 with dash 2 and point 6.
    std::vector<std::string> cities, rules;
    for (const DiagramSeries& s : series) {
        if (std::find(cities.begin(), cities.end(), s.city) == cities.end())
            cities.push_back(s.city);
        if (std::find(rules.begin(), rules.end(), s.rules) == rules.end())
            rules.push_back(s.rules);
    }
    // One colour per city, one dash and point shape per rule set.
    auto clauses = [&](const char* columns) {
        std::string text;
        for (size_t i = 0; i < series.size(); ++i) {
            const size_t city =
                std::find(cities.begin(), cities.end(), series[i].city) - cities.begin();
            const size_t rule =
                std::find(rules.begin(), rules.end(), series[i].rules) - rules.begin();
            // The backslash before the line end continues the plot command on the next line. With
            // yerrorlines the four columns are x, y, low and high.
            text += (i > 0 ? ", \\\n     " : "") + quoted(data) + " index " + std::to_string(i) +
                    " using " + columns + " with yerrorlines lc " + std::to_string(city + 1) +
                    " dt " + std::to_string(rule + 1) + " pt " + std::to_string(rule + 5) +
                    " lw 1.5 title " + quoted(series[i].city + ", " + series[i].rules);
        }
        return text;
    };
    std::string text;
    text += terminal();
    text += "set output " + quoted(output) + "\n";
    text += "set encoding utf8\n";
    // Without this, gnuplot would read an underscore in a city's name as the start of a subscript.
    text += "set termoption noenhanced\n";
    text += "set multiplot layout 2,1 title 'Flow and mean speed against density "
            "(mean over seeds, bars from the least to the most)'\n";
    text += "set grid\n";
    text += "set key inside left top\n";
    text += "set xrange [0:*]\n";
    text += "set yrange [0:*]\n";
    text += "set xlabel 'density: vehicles per road cell (%)'\n";
    text += "set ylabel 'flow (cells per second per road cell)'\n";
    text += "plot " + clauses("1:2:3:4") + "\n";
    // The lower plot shows the same series in the same styles, so the upper one's key serves both.
    text += "unset key\n";
    text += "set ylabel 'mean speed (cells per second)'\n";
    text += "plot " + clauses("1:5:6:7") + "\n";
    text += "unset multiplot\n";
    return text;
}

DiagramPlot::~DiagramPlot() {
    if (started())
        finish();
    removeWork();
}

// Does nothing when gnuplot already runs. It may be called ahead of draw(), so that gnuplot loads
// while the caller does other work. A failure is only noted in startError_, which draw() reports.
void DiagramPlot::start() {
    if (started())
        return;
    if (work_.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string work = std::string(tmp && *tmp ? tmp : "/tmp") + "/ardevon-sweep-XXXXXX";
        // mkdtemp() fills in the X's in place, so work must be a writable copy. work_ is set only
        // once the folder exists, which keeps removeWork() from touching one never made.
        if (!mkdtemp(work.data())) {
            startError_ =
                "cannot make a temporary folder for gnuplot: " + std::string(std::strerror(errno));
            return;
        }
        work_ = work;
    }
    int fds[2];
    // Close-on-exec keeps the write end out of gnuplot. If gnuplot held a copy, it would never see
    // the end of its input and finish() would wait forever. The duplicate made on its standard
    // input does not carry the flag.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        startError_ = "cannot make a pipe for gnuplot: " + std::string(std::strerror(errno));
        return;
    }
    const std::string errorPath = work_ + "/gnuplot.err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // A group of its own: the terminal's Ctrl-C stops the sweep, which still draws what
    // has finished, so it must not end gnuplot too.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    char program[] = "gnuplot";
    char* argv[] = {program, nullptr};
    // posix_spawnp() searches PATH and returns the error number itself, hence strerror(failed) and
    // not errno.
    const int failed = posix_spawnp(&pid_, program, &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its read end, or writing to a gnuplot that has ended would fill the
    // pipe and block instead of failing with EPIPE.
    close(fds[0]);
    if (failed != 0) {
        close(fds[1]);
        pid_ = -1;
        startError_ = "cannot run gnuplot (" + std::string(std::strerror(failed)) +
                      "): install gnuplot-nox to draw " + fileName;
        return;
    }
    input_ = fds[1];
    // A small first picture into nothing loads the terminal's libraries and fonts without
    // the cost of encoding a large one; reset keeps none of its settings.
    send("set terminal pngcairo size " + std::to_string(warmWidth) + "," +
         std::to_string(warmHeight) +
         " font 'sans,11'\nset output '/dev/null'\nset yrange [0:1]\nplot 0.5 notitle\n"
         "set output\nreset\n");
}

bool DiagramPlot::send(const std::string& text) {
    // A gnuplot that has ended must not end the sweep by SIGPIPE: the signal is held while
    // writing and a pending one taken away.
    sigset_t pipeSignal, before;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigprocmask(SIG_BLOCK, &pipeSignal, &before);
    size_t sent = 0;
    bool ok = true;
    while (ok && sent < text.size()) {
        // A pipe may take only part of the text, so the loop goes on from what was sent and
        // retries after an interrupting signal.
        const ssize_t n = write(input_, text.data() + sent, text.size() - sent);
        if (n > 0)
            sent += static_cast<size_t>(n);
        else if (n < 0 && errno != EINTR)
            ok = false;
    }
    // EPIPE leaves a SIGPIPE pending, which would be delivered as soon as the old mask returns.
    // The zero timeout takes it without waiting.
    if (!ok && errno == EPIPE) {
        const timespec now{0, 0};
        while (sigtimedwait(&pipeSignal, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return ok;
}

// Needs a running gnuplot. Closing the pipe is what tells gnuplot to end, so it must come before
// the wait. Returns the raw wait status, to be read with WIFEXITED and WEXITSTATUS.
int DiagramPlot::finish() {
    close(input_);
    input_ = -1;
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return status;
}

// rmdir() removes only an empty folder, so both files go first; one that was never made does no
// harm. Clearing work_ makes a second call do nothing and lets start() make a new folder.
void DiagramPlot::removeWork() {
    if (work_.empty())
        return;
    unlink((work_ + "/diagram.dat").c_str());
    unlink((work_ + "/gnuplot.err").c_str());
    rmdir(work_.c_str());
    work_.clear();
}

// The last line gnuplot wrote to its standard error.
std::string DiagramPlot::lastError() const {
    std::string message;
    if (FILE* file = std::fopen((work_ + "/gnuplot.err").c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, file))
            if (line[0] != '\n')
                message = line;
        std::fclose(file);
    }
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return message;
}

// Each step runs only while ok holds, and all paths after a successful start share the cleanup at
// the end. The file at pngPath is untouched until the final rename, so a failure leaves an earlier
// picture as it was.
bool DiagramPlot::draw(const std::vector<DiagramSeries>& series, const std::string& pngPath,
                       std::string* error) {
    if (series.empty()) {
        *error = "no finished run to draw in " + std::string(fileName);
        return false;
    }
    start();
    if (!started()) {
        *error = startError_;
        removeWork();
        return false;
    }
    const std::string dataPath = work_ + "/diagram.dat";
    // The picture is made beside its place, on the same file system, for the rename.
    std::string temporary = folderOf(pngPath) + "/.fundamental-diagram.png.XXXXXX";
    const int fd = mkstemp(temporary.data());
    bool ok = fd >= 0;
    if (!ok)
        *error = "cannot write " + pngPath + ": " + std::strerror(errno);
    else {
        // The mask can be read only by setting it, so it is put back at once. mkstemp() makes the
        // file private to its owner; a mask of 022 turns that into 0666 & ~022 = 0644.
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask); // as a file made by fopen
        close(fd);
    }
    if (ok && !writeText(dataPath, data(series))) {
        *error = "cannot write gnuplot's input in " + work_ + ": " + std::strerror(errno);
        ok = false;
    }
    if (ok) {
        // gnuplot reading a pipe goes on after an error but ends with a failing status.
        const bool sent = send(script(series, dataPath, temporary));
        // Called even when sending failed, so that the process is reaped and its error file is
        // complete before lastError() reads it.
        const int status = finish();
        if (!sent || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            const std::string message = lastError();
            *error = "gnuplot could not draw " + std::string(fileName) +
                     (message.empty() ? "" : ": " + message);
            ok = false;
        }
    }
    // An exit status of 0 does not prove that every byte reached the disk, so the file itself is
    // checked.
    if (ok && !isWholePng(temporary)) {
        *error = "cannot write " + pngPath + ": gnuplot left it incomplete (is the disk full?)";
        ok = false;
    }
    if (ok && std::rename(temporary.c_str(), pngPath.c_str()) != 0) {
        *error = "cannot write " + pngPath + ": " + std::strerror(errno);
        ok = false;
    }
    // fd is closed by now, but its value still tells whether the temporary file was made.
    if (!ok && fd >= 0)
        unlink(temporary.c_str());
    // gnuplot is still running here only if a step before the script failed.
    if (started())
        finish();
    removeWork();
    return ok;
}
