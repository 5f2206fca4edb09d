/*
 * Filters messages by level and hands the rest to one replaceable sink, which writes to stderr
 * until SetSink swaps it.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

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
    // A string_view need not end in a null character, so the length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

Log::Sink& CurrentSink() {
    static Log::Sink sink = WriteToStderr;
    return sink;
}

LogLevel minimumLevel = LogLevel::Info;
// Workers log too; one message at a time reaches the sink.
std::recursive_mutex sinkMutex;

} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    // Levels compare in declaration order: with a minimum of Warning, Info is dropped.
    if (level < minimumLevel) {
        return;
    }
    // The mutex is recursive, so a sink may log from its own call without deadlocking.
    std::lock_guard lock(sinkMutex);
    // An empty sink silences the log.
    if (auto& sink = CurrentSink()) {
        sink(level, message);
    }
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(sinkMutex);
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Log::SetMinimumLevel(LogLevel level) {
    minimumLevel = level;
}

} // namespace engine
