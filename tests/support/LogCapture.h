#pragma once

#include "engine/core/Log.h"

#include <string>
#include <vector>

namespace testing_support {

// Collects engine log messages for the life of the scope, so tests can assert on reports.
class LogCapture {
public:
    struct Entry {
        engine::LogLevel level;
        std::string message;
    };

    LogCapture();
    ~LogCapture();

    const std::vector<Entry>& Entries() const { return entries; }
    int Count(engine::LogLevel level) const;
    bool Contains(const std::string& fragment) const;

private:
    std::vector<Entry> entries;
    engine::Log::Sink previous;
};

} // namespace testing_support
