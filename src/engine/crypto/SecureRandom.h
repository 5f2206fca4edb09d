#pragma once

#include "engine/crypto/Bytes.h"

#include <cstddef>

namespace engine {

// Bytes from the operating system's cryptographic random source (keys, IVs, salts, identifiers).
class SecureRandom {
public:
    // `n` random bytes; empty (and logged) if the source fails, so a caller never gets predictable bytes.
    static engine::Bytes Bytes(std::size_t n);
};

} // namespace engine
