#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace OstrelLib::Utils {

// The gated debug logger: silent unless _debugEnabled is set, and nothing in the game sets it.
class DebugUtil {
public:
    static inline bool _debugEnabled = false;

    static void Error(std::string_view msg);
    static void Log(std::string_view msg);
    // The message followed by " {i} " for each argument, with every {i} replaced by argument i.
    static void ErrorFormat(std::string_view msg, const std::vector<std::string>& args);
    static void LogFormatLabel(std::string_view msg, std::string_view label, const std::vector<std::string>& args);
};

} // namespace OstrelLib::Utils
