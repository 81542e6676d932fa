/*
 * Runs a load with its own message list and matrix stream, so that an outcome holds nothing from
 * an earlier load, and returns both as text with the result.
 */
#include "CityFixture.h"

#include <sstream>

#include "city/MessageList.h"

LoadOutcome CityFiles::load(City& city, const std::string& text) const {
    MessageList messages;
    std::ostringstream matrix;
    const bool ok = city.loadText(text, "P", messages, &matrix);
    return {ok, messages.text(), matrix.str()};
}

LoadOutcome CityFiles::loadPath(City& city, const std::string& path) const {
    MessageList messages;
    std::ostringstream matrix;
    const bool ok = city.load(path.c_str(), messages, &matrix);
    const std::string log = messages.text();
    std::string shown;
    size_t from = 0;
    // Copies the log piece by piece, putting P for each occurrence of the path. The search resumes
    // behind the last match, so replaced text is not scanned again.
    for (size_t at = log.find(path); at != std::string::npos; at = log.find(path, from)) {
        shown.append(log, from, at - from).append("P");
        from = at + path.size();
    }
    // Adds what follows the last match, or the whole log when the path does not occur.
    shown.append(log, from, std::string::npos);
    return {ok, shown, matrix.str()};
}
