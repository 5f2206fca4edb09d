#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "log";
}

void WriteToStderr(LogLevel level, std::string_view message) {
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

Log::Sink& CurrentSink() {
    static Log::Sink sink = WriteToStderr;
    return sink;
}

LogLevel minimumLevel = LogLevel::Info;

} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    if (level < minimumLevel) {
        return;
    }
    if (auto& sink = CurrentSink()) {
        sink(level, message);
    }
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Log::SetMinimumLevel(LogLevel level) { minimumLevel = level; }

} // namespace engine
