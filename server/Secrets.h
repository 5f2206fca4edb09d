#pragma once

#include <string>
#include <string_view>

namespace backend {

// Credentials the backend hands out: 256 random bits as hexadecimal text, kept only as their SHA-256.
class Secrets {
public:
    // A new secret; throws when the random source fails, so no predictable secret is ever issued.
    static std::string New();
    // What the database keeps of a secret.
    static std::string Hash(std::string_view secret);
    // Compares two hashes in time independent of where they differ.
    static bool SameHash(std::string_view a, std::string_view b);
};

} // namespace backend
