/*
 * Writes each byte's high half first, so 0x2f becomes "2f"; empty input gives an empty string.
 */
#include "engine/crypto/Bytes.h"

namespace engine {

std::string ToHex(const Bytes& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 0x0f]);
    }
    return hex;
}

} // namespace engine
