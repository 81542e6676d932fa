// Loads a city and its buildings for the programs beside ardevon, with the program's own
// loaders: their messages are collected (log.txt is left alone) and the road link matrix
// that a successful load prints is kept off standard output.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/Log.h"
#include "city/City.h"

class CityFiles {
  public:
    // A name is looked up as maps/NAME.city and maps/NAME.gcity in the working directory,
    // as ardevon does; a path ending in .city names the city file itself, and its buildings
    // file is the same path ending in .gcity.
    explicit CityFiles(const std::string& nameOrPath) {
        static const std::string extension = ".city";
        if (nameOrPath.size() > extension.size() &&
            nameOrPath.compare(nameOrPath.size() - extension.size(), extension.size(), extension) ==
                0) {
            cityPath_ = nameOrPath;
            buildingsPath_ = nameOrPath.substr(0, nameOrPath.size() - extension.size()) + ".gcity";
        } else {
            cityPath_ = "maps/" + nameOrPath + ".city";
            buildingsPath_ = "maps/" + nameOrPath + ".gcity";
        }
        const char* tmp = std::getenv("TMPDIR");
        logPath_ = std::string(tmp && *tmp ? tmp : "/tmp") + "/ardevon-log-XXXXXX";
        const int fd = mkstemp(&logPath_[0]);
        if (fd >= 0) {
            close(fd);
            logOpen_ = openLogAt(logPath_.c_str());
        } else {
            logPath_.clear();
        }
    }
    ~CityFiles() {
        if (logOpen_)
            closeLog();
        if (!logPath_.empty())
            unlink(logPath_.c_str());
    }
    CityFiles(const CityFiles&) = delete;
    CityFiles& operator=(const CityFiles&) = delete;

    const std::string& cityPath() const { return cityPath_; }
    const std::string& buildingsPath() const { return buildingsPath_; }
    // False when the messages cannot be collected (no temporary file).
    bool capturing() const { return logOpen_; }

    static bool readable(const std::string& path) {
        FILE* file = std::fopen(path.c_str(), "rb");
        if (!file)
            return false;
        std::fclose(file);
        return true;
    }

    bool loadCity(City& city) {
        const int savedOut = silenceStdout();
        const bool loaded = city.load(cityPath_.c_str());
        restoreStdout(savedOut);
        collect();
        return loaded;
    }
    bool loadBuildings(City& city) {
        const bool loaded = city.loadBuildings(buildingsPath_.c_str());
        collect();
        return loaded;
    }

    // Every loader message so far, one per entry, without its line end.
    const std::vector<std::string>& messages() const { return messages_; }

  private:
    static int silenceStdout() {
        std::fflush(stdout);
        const int saved = dup(STDOUT_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) {
            dup2(devNull, STDOUT_FILENO);
            close(devNull);
        }
        return saved;
    }
    static void restoreStdout(int saved) {
        std::fflush(stdout);
        if (saved >= 0) {
            dup2(saved, STDOUT_FILENO);
            close(saved);
        }
    }

    // Reads what the log gained since the last call; the log's own first line is skipped.
    void collect() {
        if (!logOpen_)
            return;
        FILE* file = std::fopen(logPath_.c_str(), "rb");
        if (!file)
            return;
        std::string text;
        char buffer[4096];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, got);
        std::fclose(file);
        size_t start = consumed_;
        if (start == 0) {
            const size_t firstEnd = text.find('\n');
            start = firstEnd == std::string::npos ? text.size() : firstEnd + 1;
        }
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            messages_.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        consumed_ = text.size();
    }

    std::string cityPath_;
    std::string buildingsPath_;
    std::string logPath_;
    bool logOpen_ = false;
    size_t consumed_ = 0;
    std::vector<std::string> messages_;
};
