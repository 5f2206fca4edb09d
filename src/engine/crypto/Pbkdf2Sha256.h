#pragma once

#include "engine/crypto/Bytes.h"

#include <cstddef>
#include <string_view>

namespace engine {

// PBKDF2 with HMAC-SHA-256: `length` bytes of key from a password and salt. Empty when iterations < 1, length is
// 0 or the library fails.
Bytes Pbkdf2Sha256(std::string_view password, const Bytes& salt, int iterations, std::size_t length);

} // namespace engine
