/*
 * Names the byte buffer type and copies text to and from it byte for byte, without changing
 * encoding or adding a terminator.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using Bytes = std::vector<std::uint8_t>;

inline Bytes ToBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

inline std::string ToString(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Lower-case hexadecimal, two digits per byte.
std::string ToHex(const Bytes& bytes);

} // namespace engine
