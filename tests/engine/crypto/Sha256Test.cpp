#include "engine/crypto/Sha256.h"

#include <gtest/gtest.h>

using engine::Sha256;

namespace {

TEST(Sha256, MatchesFipsVectors) {
    const struct {
        const char* text;
        const char* hex;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sha256::Hex(c.text), c.hex) << c.text;
        EXPECT_EQ(Sha256::Hex(engine::ToBytes(c.text)), c.hex) << c.text;
        EXPECT_EQ(Sha256::Hash(c.text).size(), Sha256::DigestSize);
    }
}

TEST(Sha256, HashesBinaryDataIncludingZeroBytes) {
    const engine::Bytes withZero = {'a', 0, 'b'};
    EXPECT_NE(Sha256::Hash(withZero), Sha256::Hash("ab"));
    EXPECT_EQ(Sha256::Hash(withZero), Sha256::Hash(std::string_view("a\0b", 3)));
}

} // namespace
