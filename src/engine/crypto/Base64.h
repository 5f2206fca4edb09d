#pragma once

#include "engine/crypto/Bytes.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Standard Base64 (RFC 4648 alphabet, '=' padding, no line breaks).
class Base64 {
public:
    static std::string Encode(const Bytes& data);
    // Strict: whitespace, other alphabets, missing or misplaced padding and non-zero leftover bits are rejected.
    static std::optional<Bytes> Decode(std::string_view text);
};

} // namespace engine
