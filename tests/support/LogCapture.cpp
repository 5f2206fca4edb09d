/*
 * Swaps the engine's log sink for one that stores messages, and offers simple queries over them.
 */
#include "support/LogCapture.h"

#include <algorithm>

namespace testing_support {

LogCapture::LogCapture() {
    previous = engine::Log::SetSink([this](engine::LogLevel level, std::string_view message) {
        entries.push_back({level, std::string(message)});
    });
}

LogCapture::~LogCapture() {
    // Captures that overlap must end in reverse order, since each puts back the sink it found.
    engine::Log::SetSink(std::move(previous));
}

int LogCapture::Count(engine::LogLevel level) const {
    return static_cast<int>(
        std::count_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.level == level; }));
}

bool LogCapture::Contains(const std::string& fragment) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Entry& e) { return e.message.find(fragment) != std::string::npos; });
}

} // namespace testing_support
