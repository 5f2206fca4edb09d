/*
 * Reads SqlValues leniently: a kind that does not fit gives 0 or empty instead of an error, so
 * callers cannot tell null from these.
 */
#include "server/SqlDatabase.h"

namespace backend {

// Text is not parsed: "12" gives 0.
std::int64_t AsInt(const SqlValue& value) {
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        return *number;
    }
    return 0;
}

// The number 42 gives "42"; bytes give an empty string.
std::string AsText(const SqlValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        return std::to_string(*number);
    }
    return {};
}

engine::Bytes AsBytes(const SqlValue& value) {
    if (const auto* bytes = std::get_if<engine::Bytes>(&value)) {
        return *bytes;
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        return engine::Bytes(text->begin(), text->end());
    }
    return {};
}

} // namespace backend
