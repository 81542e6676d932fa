/*
 * Walks a map file token by token, section by section, and reports the reason when it has to
 * refuse the file. findGlobals comes first; after it, beginSection names the section being read,
 * the field readers take its values, and nextSection moves to the following header. The section
 * name, its record count and the current record number are shared state that the error messages
 * are built from. Failing checks return false, so a caller can stop at the first one with its
 * message already reported.
 */
#include "city/MapReader.h"

#include "city/Reporter.h"
#include "city/TokenReader.h"

namespace {
constexpr const char* globalsHeader = "[Globals]";

// A token in brackets, or opened or closed by one, was meant as a header.
bool bracketed(const std::string& token) {
    return !token.empty() && (token.front() == '[' || token.back() == ']');
}
} // namespace

// The path and the header list are kept as pointers and must outlive the reader.
MapReader::MapReader(TokenReader& tokens, const char* path, Reporter& reporter,
                     const char* const* headers, size_t headerCount)
    : tokens_(tokens), path_(path), reporter_(reporter), headers_(headers),
      headerCount_(headerCount) {}

bool MapReader::findGlobals() {
    // A header that ends the file leaves nothing to read after it.
    tokens_.find(globalsHeader);
    if (tokens_.atEnd()) {
        reporter_.reportf("Invalid file <%s> : cannot find header [Globals]\n", path_);
        return false;
    }
    beginSection(globalsHeader, -1);
    return true;
}

// A negative count marks a section of single values rather than numbered records, which changes
// the wording of later messages. The section name is kept as a pointer too.
void MapReader::beginSection(const char* section, int32_t count) {
    section_ = section;
    count_ = count;
    record_ = 0;
}

bool MapReader::isHeader(const std::string& token) const {
    if (token == globalsHeader)
        return true;
    for (size_t i = 0; i < headerCount_; ++i) {
        if (token == headers_[i])
            return true;
    }
    return false;
}

std::string MapReader::place() const {
    if (count_ < 0)
        return section_;
    return std::string(section_) + " record " + std::to_string(record_);
}

// Returns false in every case, so that a check can report and fail in one return statement.
bool MapReader::refuse(const std::string& problem, const std::string& detail) {
    reporter_.reportf("Invalid file <%s> : %s (%s%s%s)\n", path_, problem.c_str(), place().c_str(),
                      detail.empty() ? "" : ", ", detail.c_str());
    return false;
}

// The section holds fewer records (or values) than it should: the file ends, or a header
// stands where a field is due.
bool MapReader::sectionEnded(const char* field, const std::string& token) {
    const std::string why = token.empty() ? "end of file" : "header " + token;
    if (count_ < 0) {
        reporter_.reportf("Invalid file <%s> : section %s ends before its %s (%s)\n", path_,
                          section_, field, why.c_str());
    } else {
        // record_ numbers the record being read, from 1, so one less is complete: failing in
        // record 3 of 5 reports "after 2 of 5 records".
        reporter_.reportf("Invalid file <%s> : section %s ends after %d of %d records (record "
                          "%d, %s: %s)\n",
                          path_, section_, record_ - 1, count_, record_, field, why.c_str());
    }
    return false;
}

bool MapReader::readWord(const char* field, std::string& word) {
    word = tokens_.next();
    // Tested before the word is used, so a header met too early is reported as a short section and
    // not as a bad value.
    if (word.empty() || isHeader(word))
        return sectionEnded(field, word);
    if (tokens_.cut())
        return refuse("token longer than " + std::to_string(TokenReader::maxTokenLength) +
                          " characters",
                      std::string(field) + " " + word + "...");
    return true;
}

bool MapReader::readNumber(const char* field, int32_t& value) {
    std::string token;
    if (!readWord(field, token))
        return false;
    if (!TokenReader::parseNumber(token, value))
        return refuse("not a number", std::string(field) + " " + token);
    return true;
}

// values needs room for one number per field. They are stored as they are read, so after a failure
// the earlier ones have already been overwritten.
bool MapReader::readRecord(std::initializer_list<const char*> fields, int32_t* values) {
    for (const char* field : fields) {
        if (!readNumber(field, *values++))
            return false;
    }
    return true;
}

// Both bounds are allowed. A value of 300 for a field col with limits 0 and 255 adds "col 300
// outside 0 to 255" to the problem.
bool MapReader::inRange(const char* problem, const char* field, int32_t value, int32_t min,
                        int32_t max) {
    if (value >= min && value <= max)
        return true;
    return refuse(problem, std::string(field) + " " + std::to_string(value) + " outside " +
                               std::to_string(min) + " to " + std::to_string(max));
}

// True means no error, not that a section follows: at the end of the file header comes back empty,
// and the caller must test for that.
bool MapReader::nextSection(std::string& header) {
    while (!tokens_.atEnd()) {
        const std::string& token = tokens_.next();
        if (token.empty())
            break;
        // A second [Globals] is not accepted as a next section and goes on to the checks below.
        if (token != globalsHeader && isHeader(token)) {
            header = token;
            return true;
        }
        // A number here is data beyond the announced count: with a count of 3 it is reported as
        // the start of record 4. Words that are neither numbers nor bracketed are skipped.
        if (TokenReader::looksNumeric(token)) {
            if (count_ < 0) {
                reporter_.reportf("Invalid file <%s> : number %s after the values of %s\n", path_,
                                  token.c_str(), section_);
            } else {
                reporter_.reportf("Invalid file <%s> : section %s holds more records than its "
                                  "count %d (record %d begins with %s)\n",
                                  path_, section_, count_, count_ + 1, token.c_str());
            }
            return false;
        }
        if (bracketed(token)) {
            // Before the first record place() would speak of record 0, so the section is named
            // alone.
            reporter_.reportf("Invalid file <%s> : unexpected header %s (after %s)\n", path_,
                              token.c_str(), record_ > 0 ? place().c_str() : section_);
            return false;
        }
    }
    header.clear();
    return true;
}
