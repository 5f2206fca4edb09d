/*
 * Builds a GUID's text from 16 random bytes by fixing the version and variant bits and cutting the
 * hex digits into groups.
 */
#include "engine/crypto/Guid.h"

#include "engine/crypto/SecureRandom.h"

namespace engine {

std::string Guid::NewGuid() {
    Bytes random = SecureRandom::Bytes(16);
    if (random.size() != 16) {
        return {};
    }
    random[6] = static_cast<std::uint8_t>((random[6] & 0x0f) | 0x40); // version 4
    random[8] = static_cast<std::uint8_t>((random[8] & 0x3f) | 0x80); // RFC 4122 variant
    std::string hex = ToHex(random);
    // Offsets count hex digits, two to a byte.
    return hex.substr(0, 8) + '-' + hex.substr(8, 4) + '-' + hex.substr(12, 4) + '-' + hex.substr(16, 4) + '-' +
           hex.substr(20);
}

} // namespace engine
