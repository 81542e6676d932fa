// A reporter that keeps every message, for the tools beside the program and for tests.
#pragma once

#include <string>
#include <vector>

#include "city/Reporter.h"

class MessageList final : public Reporter {
  public:
    void report(const std::string& message) override { messages_.push_back(message); }
    // Each message as reported, line end included.
    const std::vector<std::string>& messages() const { return messages_; }
    // All messages one after the other, as a log would hold them.
    std::string text() const {
        std::string all;
        for (const std::string& message : messages_)
            all += message;
        return all;
    }
    bool empty() const { return messages_.empty(); }
    void clear() { messages_.clear(); }

  private:
    std::vector<std::string> messages_;
};
