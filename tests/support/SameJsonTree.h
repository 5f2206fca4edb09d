#pragma once

#include "engine/core/Json.h"

// Equal as trees and of the same number types throughout: the library's == takes 1 and 1u, or 1 and 1.0, for one
// value, which hides a parser that reads a number as the wrong type.
inline bool SameJsonTree(const engine::Json& parsed, const engine::Json& expected) {
    if (parsed.type() != expected.type() || parsed.size() != expected.size()) {
        return false;
    }
    if (parsed.is_object()) {
        for (auto it = parsed.begin(), other = expected.begin(); it != parsed.end(); ++it, ++other) {
            if (it.key() != other.key() || !SameJsonTree(it.value(), other.value())) {
                return false;
            }
        }
        return true;
    }
    if (parsed.is_array()) {
        for (std::size_t i = 0; i < parsed.size(); ++i) {
            if (!SameJsonTree(parsed[i], expected[i])) {
                return false;
            }
        }
        return true;
    }
    return parsed == expected && parsed.dump() == expected.dump();
}
