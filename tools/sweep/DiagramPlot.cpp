#include "tools/sweep/DiagramPlot.h"

#include <algorithm>
#include <cerrno>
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
    return std::fclose(file) == 0 && written;
}

} // namespace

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
        text += "\n\n"; // the next index
    }
    return text;
}

std::string DiagramPlot::script(const std::vector<DiagramSeries>& series, const std::string& data,
                                const std::string& output) {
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
            text += (i > 0 ? ", \\\n     " : "") + quoted(data) + " index " + std::to_string(i) +
                    " using " + columns + " with yerrorlines lc " + std::to_string(city + 1) +
                    " dt " + std::to_string(rule + 1) + " pt " + std::to_string(rule + 5) +
                    " lw 1.5 title " + quoted(series[i].city + ", " + series[i].rules);
        }
        return text;
    };
    std::string text;
    text += "set terminal pngcairo size " + std::to_string(pictureWidth) + "," +
            std::to_string(pictureHeight) + " font 'sans,11'\n";
    text += "set output " + quoted(output) + "\n";
    text += "set encoding utf8\n";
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
    text += "unset key\n";
    text += "set ylabel 'mean speed (cells per second)'\n";
    text += "plot " + clauses("1:5:6:7") + "\n";
    text += "unset multiplot\n";
    return text;
}

bool DiagramPlot::draw(const std::vector<DiagramSeries>& series, const std::string& pngPath,
                       std::string* error) {
    if (series.empty()) {
        *error = "no finished run to draw in " + std::string(fileName);
        return false;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string work = std::string(tmp && *tmp ? tmp : "/tmp") + "/ardevon-sweep-XXXXXX";
    if (!mkdtemp(work.data())) {
        *error = "cannot make a temporary folder for gnuplot: " + std::string(std::strerror(errno));
        return false;
    }
    const std::string dataPath = work + "/diagram.dat";
    const std::string scriptPath = work + "/diagram.gp";
    const std::string errorPath = work + "/gnuplot.err";
    // The picture is made beside its place, on the same file system, for the rename.
    std::string temporary = folderOf(pngPath) + "/.fundamental-diagram.png.XXXXXX";
    const int fd = mkstemp(temporary.data());
    bool ok = fd >= 0;
    if (!ok)
        *error = "cannot write " + pngPath + ": " + std::strerror(errno);
    else {
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask); // as a file made by fopen
        close(fd);
    }
    if (ok && (!writeText(dataPath, data(series)) ||
               !writeText(scriptPath, script(series, dataPath, temporary)))) {
        *error = "cannot write gnuplot's input in " + work + ": " + std::strerror(errno);
        ok = false;
    }
    if (ok) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        char program[] = "gnuplot";
        char* argv[] = {program, const_cast<char*>(scriptPath.c_str()), nullptr};
        pid_t pid = -1;
        const int failed = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        if (failed != 0) {
            *error = "cannot run gnuplot (" + std::string(std::strerror(failed)) +
                     "): install gnuplot-nox to draw " + fileName;
            ok = false;
        } else {
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                std::string message;
                if (FILE* file = std::fopen(errorPath.c_str(), "r")) {
                    char line[512];
                    while (std::fgets(line, sizeof line, file))
                        if (line[0] != '\n')
                            message = line;
                    std::fclose(file);
                }
                while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
                    message.pop_back();
                *error = "gnuplot could not draw " + std::string(fileName) +
                         (message.empty() ? "" : ": " + message);
                ok = false;
            }
        }
    }
    if (ok && !isWholePng(temporary)) {
        *error = "cannot write " + pngPath + ": gnuplot left it incomplete (is the disk full?)";
        ok = false;
    }
    if (ok && std::rename(temporary.c_str(), pngPath.c_str()) != 0) {
        *error = "cannot write " + pngPath + ": " + std::strerror(errno);
        ok = false;
    }
    if (!ok && fd >= 0)
        unlink(temporary.c_str());
    unlink(dataPath.c_str());
    unlink(scriptPath.c_str());
    unlink(errorPath.c_str());
    rmdir(work.c_str());
    return ok;
}
