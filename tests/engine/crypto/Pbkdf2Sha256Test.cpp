#include "engine/crypto/Pbkdf2Sha256.h"

#include "CryptoTestUtil.h"

#include <gtest/gtest.h>

using crypto_test::FromHex;
using engine::Bytes;
using engine::Pbkdf2Sha256;

namespace {

TEST(Pbkdf2Sha256, MatchesPublishedVectors) {
    const struct {
        const char* password;
        const char* salt;
        int iterations;
        const char* hex;
    } cases[] = {
        {"password", "salt", 1, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
        {"password", "salt", 2, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
        {"password", "salt", 4096, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
        // RFC 7914, section 11: a key longer than one digest.
        {"passwd", "salt", 1,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
    };
    for (const auto& c : cases) {
        Bytes expected = FromHex(c.hex);
        EXPECT_EQ(Pbkdf2Sha256(c.password, engine::ToBytes(c.salt), c.iterations, expected.size()), expected)
            << c.password << " " << c.iterations;
    }
}

TEST(Pbkdf2Sha256, GivesNothingForMeaninglessParameters) {
    const Bytes salt = engine::ToBytes("salt");
    EXPECT_TRUE(Pbkdf2Sha256("password", salt, 0, 32).empty());
    EXPECT_TRUE(Pbkdf2Sha256("password", salt, -5, 32).empty());
    EXPECT_TRUE(Pbkdf2Sha256("password", salt, 1, 0).empty());
}

} // namespace
