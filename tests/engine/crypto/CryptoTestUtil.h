#pragma once

#include "engine/crypto/Bytes.h"

#include <string_view>

namespace crypto_test {

// Hex text to bytes (test vectors are written in hex).
inline engine::Bytes FromHex(std::string_view hex) {
    auto nibble = [](char c) { return static_cast<std::uint8_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10); };
    engine::Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(nibble(hex[i]) << 4 | nibble(hex[i + 1])));
    }
    return bytes;
}

} // namespace crypto_test
