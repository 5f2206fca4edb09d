#include "engine/crypto/Aes256Cbc.h"

#include "CryptoTestUtil.h"

#include <gtest/gtest.h>

using crypto_test::FromHex;
using engine::Aes256Cbc;
using engine::Bytes;

namespace {

// NIST SP 800-38A, F.2.5 (CBC-AES256.Encrypt).
const Bytes nistKey = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const Bytes nistIv = FromHex("000102030405060708090a0b0c0d0e0f");
const Bytes nistPlain = FromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                                "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
const Bytes nistCipher = FromHex("f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
                                 "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");

TEST(Aes256Cbc, MatchesNistVectorAndAddsOneFullPaddingBlock) {
    std::optional<Bytes> cipher = Aes256Cbc::Encrypt(nistPlain, nistKey, nistIv);
    ASSERT_TRUE(cipher);
    ASSERT_EQ(cipher->size(), nistPlain.size() + Aes256Cbc::BlockSize);
    EXPECT_EQ(Bytes(cipher->begin(), cipher->begin() + 64), nistCipher);
    EXPECT_EQ(Aes256Cbc::Decrypt(*cipher, nistKey, nistIv), nistPlain);
}

TEST(Aes256Cbc, RoundTripsEveryLengthAroundABlock) {
    for (std::size_t length = 0; length <= 33; ++length) {
        Bytes plain(length);
        for (std::size_t i = 0; i < length; ++i) {
            plain[i] = static_cast<std::uint8_t>(i * 37 + 1);
        }
        std::optional<Bytes> cipher = Aes256Cbc::Encrypt(plain, nistKey, nistIv);
        ASSERT_TRUE(cipher) << length;
        EXPECT_EQ(cipher->size(), (length / 16 + 1) * 16) << length;
        EXPECT_EQ(Aes256Cbc::Decrypt(*cipher, nistKey, nistIv), plain) << length;
        std::optional<std::size_t> inPlace = Aes256Cbc::DecryptInPlace(*cipher, nistKey, nistIv);
        ASSERT_EQ(inPlace, length);
        EXPECT_EQ(Bytes(cipher->begin(), cipher->begin() + static_cast<std::ptrdiff_t>(length)), plain) << length;
    }
}

TEST(Aes256Cbc, RejectsWrongKeyAndIvSizes) {
    const Bytes plain = engine::ToBytes("payload");
    const Bytes shortKey(31, 1), longIv(17, 2);
    EXPECT_FALSE(Aes256Cbc::Encrypt(plain, shortKey, nistIv));
    EXPECT_FALSE(Aes256Cbc::Encrypt(plain, nistKey, longIv));
    EXPECT_FALSE(Aes256Cbc::Encrypt(plain, Bytes{}, Bytes{}));
    std::optional<Bytes> cipher = Aes256Cbc::Encrypt(plain, nistKey, nistIv);
    ASSERT_TRUE(cipher);
    EXPECT_FALSE(Aes256Cbc::Decrypt(*cipher, shortKey, nistIv));
    EXPECT_FALSE(Aes256Cbc::Decrypt(*cipher, nistKey, longIv));
}

TEST(Aes256Cbc, RejectsCipherTextThatDoesNotDecryptToValidPadding) {
    std::optional<Bytes> cipher = Aes256Cbc::Encrypt(engine::ToBytes("the player's saved garage"), nistKey, nistIv);
    ASSERT_TRUE(cipher);

    Bytes wrongKey = nistKey;
    wrongKey[0] ^= 0x01;
    Bytes truncated(cipher->begin(), cipher->end() - 1);
    // The NIST cipher text ends in a block whose plain text is not PKCS#7 padding.
    const struct {
        const char* name;
        Bytes cipher;
        Bytes key;
    } cases[] = {
        {"empty", Bytes{}, nistKey},
        {"not a whole block", truncated, nistKey},
        {"unpadded plain text", nistCipher, nistKey},
        {"wrong key", *cipher, wrongKey},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Aes256Cbc::Decrypt(c.cipher, c.key, nistIv)) << c.name;
    }
}

} // namespace
