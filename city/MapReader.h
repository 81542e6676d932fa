// Reads the sections and records of a map file from its tokens, and words every refusal
// with the file, the section, the record (numbered from 1 in its section) and the field.
// A section holds exactly its count of records: a header or the end of the file where a
// number is due, a number after the last record, a token that is not a whole number or a
// bracketed word that is no header of the file are all refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

class Reporter;
class TokenReader;

class MapReader {
  public:
    // headers: the section headers of this kind of file other than "[Globals]" (an array
    // that outlives the reader).
    MapReader(TokenReader& tokens, const char* path, Reporter& reporter, const char* const* headers,
              size_t headerCount);

    // Skips to "[Globals]", whose values come next; false after reporting when the file
    // has none (or ends with it).
    bool findGlobals();
    // Starts the count records of section, the header just read.
    void beginSection(const char* section, int32_t count);
    // Starts the next record of the current section.
    void beginRecord() { ++record_; }
    // The next field of the current record: a word (the city's name) or a number. False
    // after reporting when the section ends first, or the token is too long or no number.
    bool readWord(const char* field, std::string& word);
    bool readNumber(const char* field, int32_t& value);
    // Reads one record of the given fields into values, in order.
    bool readRecord(std::initializer_list<const char*> fields, int32_t* values);
    // True when min <= value <= max; otherwise reports problem with the field's place, its
    // value and the range, and returns false.
    bool inRange(const char* problem, const char* field, int32_t value, int32_t min, int32_t max);
    // After a section's records: reads on to the next header, skipping words, and sets
    // header to it, or to empty at the end of the file. False after reporting a number
    // (a record beyond the count) or a token in brackets that is not a header.
    bool nextSection(std::string& header);
    // Reports "Invalid file <path> : problem (place, detail)" for the current record, the
    // detail left out when empty, and returns false. A problem that only skips the record
    // is reported the same way.
    bool refuse(const std::string& problem, const std::string& detail = "");
    // "[Zones] record 3", or "[Globals]" for the values of the globals section.
    std::string place() const;
    const char* path() const { return path_; }

  private:
    bool isHeader(const std::string& token) const;
    bool sectionEnded(const char* field, const std::string& token);

    TokenReader& tokens_;
    const char* path_;
    Reporter& reporter_;
    const char* const* headers_;
    size_t headerCount_;
    const char* section_ = "[Globals]";
    int32_t count_ = -1; // -1: the globals, which hold values and no records
    int32_t record_ = 0;
};
