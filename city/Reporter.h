// Where a loader sends each problem it finds in a file: one message per problem, a whole
// line ending in "\n", in the order found. The program's reporter writes them to its log;
// tools and tests keep them in a MessageList.
#pragma once

#include <string>

class Reporter {
  public:
    virtual ~Reporter() = default;
    virtual void report(const std::string& message) = 0;
    // printf-style; the text formatted is the message.
    void reportf(const char* format, ...) __attribute__((format(printf, 2, 3)));
};
