#pragma once

#include "engine/crypto/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace engine {

// HMAC with SHA-256 (RFC 2104), for integrity tags.
class HmacSha256 {
public:
    static constexpr std::size_t TagSize = 32;

    // Empty when the library fails.
    static std::optional<Bytes> Tag(const Bytes& key, std::span<const std::uint8_t> data);
    // Compares in constant time, so a forger learns nothing from how long the check took.
    static bool Verify(const Bytes& key, std::span<const std::uint8_t> data, std::span<const std::uint8_t> tag);
};

} // namespace engine
