/*
 * Builds debug lines and passes them to the engine log while the shared flag is on. The two plain
 * methods wrap the message in a fixed pattern. The two formatting methods first append one
 * numbered placeholder per argument, then substitute the arguments in a single pass. The flag is
 * tested before any text is built, so a disabled call does no formatting.
 */
#include "foundation/utils/DebugUtil.h"

#include "engine/core/Log.h"

#include <cctype>
#include <cstddef>

namespace OstrelLib::Utils {

namespace {

// Replaces {i} by argument i; "{{" and "}}" stand for braces, and a placeholder without its argument stays as written.
std::string Format(std::string_view text, const std::vector<std::string>& args) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Doubled braces are tested before placeholders, so "{{0}}" comes out as the literal text
        // "{0}" and not as argument 0.
        if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
            result += c;
            ++i;
            continue;
        }
        if (c == '{') {
            std::size_t end = i + 1;
            std::size_t index = 0;
            // The bound on index ends the scan once the number is past any argument, so a long run
            // of digits cannot overflow it. With 2 arguments, "{123}" stops at 12, finds no
            // closing brace there and stays as written.
            while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])) && index <= args.size()) {
                index = index * 10 + static_cast<std::size_t>(text[end] - '0');
                ++end;
            }
            if (end > i + 1 && end < text.size() && text[end] == '}') {
                if (index < args.size()) {
                    result += args[index];
                    i = end;
                    continue;
                }
            }
        }
        result += c;
    }
    return result;
}

// With count 2, "speed" becomes "speed {0}  {1} ". A message that already contains {0} therefore
// shows that argument twice.
std::string WithPlaceholders(std::string_view msg, std::size_t count) {
    std::string line(msg);
    for (std::size_t i = 0; i < count; ++i) {
        line += " {" + std::to_string(i) + "} ";
    }
    return line;
}

} // namespace

void DebugUtil::Error(std::string_view msg) {
    if (_debugEnabled) {
        engine::Log::Error("<color=red> >>>> ERROR {}</color>", msg);
    }
}

void DebugUtil::Log(std::string_view msg) {
    if (_debugEnabled) {
        engine::Log::Info(">>>> {}", msg);
    }
}

void DebugUtil::ErrorFormat(std::string_view msg, const std::vector<std::string>& args) {
    if (_debugEnabled) {
        engine::Log::Write(engine::LogLevel::Error, Format(WithPlaceholders(msg, args.size()), args));
    }
}

void DebugUtil::LogFormatLabel(std::string_view msg, std::string_view label, const std::vector<std::string>& args) {
    (void)label; // shown only by an editor's console, which this build has not
    if (_debugEnabled) {
        engine::Log::Write(engine::LogLevel::Info, Format(WithPlaceholders(msg, args.size()), args));
    }
}

} // namespace OstrelLib::Utils
