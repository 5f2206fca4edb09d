/*
 * Declares one-shot SHA-256 hashing of byte buffers and text, with no state between calls.
 */
#pragma once

#include "engine/crypto/Bytes.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class Sha256 {
public:
    static constexpr std::size_t DigestSize = 32;

    // The raw digest, DigestSize bytes long, also for empty input.
    static Bytes Hash(const Bytes& data);
    static Bytes Hash(std::string_view text);
    // The digest as lower-case hexadecimal (64 characters).
    static std::string Hex(const Bytes& data);
    static std::string Hex(std::string_view text);
};

} // namespace engine
