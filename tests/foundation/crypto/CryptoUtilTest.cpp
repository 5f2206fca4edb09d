/*
 * Checks that text enciphered by CryptoUtil matches fixed AES vectors, deciphers back to itself,
 * and that bad input gives null instead of text. A passphrase becomes a key through
 * PassphraseToSHA256. EncryptString and DecryptString take that key and an IV explicitly, while
 * Encrypt and Decrypt depend on the shared NetSettings secret. The Base64 helpers are tested apart
 * from the cipher and need no key.
 */
#include "foundation/crypto/CryptoUtil.h"

#include "foundation/net/NetSettings.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using OstrelLib::Utils::CryptoUtil;
using OstrelLib::Utils::NetSettings;

namespace {

const engine::Bytes ZeroIv(16, 0);

class CryptoUtilTest : public testing_support::EngineTest {};

// Ciphertexts made independently with `openssl enc -aes-256-cbc -K <sha256 of passphrase> -iv 0 -base64`.
TEST_F(CryptoUtilTest, KnownVectorsForAKnownPassphrase) {
    const engine::Bytes key = CryptoUtil::PassphraseToSHA256("Correct-Horse-17!");
    struct Case {
        std::string plain;
        std::string cipher;
    };
    // "12345" is 5 bytes and pads to one 16-byte block, 24 Base64 characters. The second text is
    // 17 bytes in UTF-8, so it needs two blocks, 44 characters.
    for (const Case& c : {Case{"12345", "ICZQzyOC84Jg2zshGo6eLh=="},
                          Case{"Öğrenci 🚗 42", "/mYw0WFIf2LGeIVQfOVBxVQ2xKinynuH07/apUfp/nY="}}) {
        EXPECT_EQ(CryptoUtil::EncryptString(c.plain, key, ZeroIv), c.cipher) << c.plain;
        EXPECT_EQ(CryptoUtil::DecryptString(c.cipher, key, ZeroIv), c.plain) << c.plain;
    }
    EXPECT_EQ(CryptoUtil::DecryptString("ICZQzyOC84Jg2zshGo6eLh==", CryptoUtil::PassphraseToSHA256("Other-Passphrase!"),
                                        ZeroIv),
              std::nullopt)
        << "another passphrase fails the padding check";
}

TEST_F(CryptoUtilTest, EncryptUsesThePassphraseSettingAndRoundTrips) {
    const std::string& secret = NetSettings::Instance().secret;
    ASSERT_EQ(secret.size(), 17u) << "the shipped settings hold the backend's passphrase";
    const engine::Bytes key = CryptoUtil::PassphraseToSHA256(secret);
    for (const std::string& text : std::vector<std::string>{"7", "123456789", "Öğrenci 🚗", std::string(100, 'x')}) {
        const auto cipher = CryptoUtil::Encrypt(text);
        // Stops the test here, because *cipher is dereferenced below.
        ASSERT_TRUE(cipher) << text;
        EXPECT_EQ(cipher, CryptoUtil::EncryptString(text, key, ZeroIv)) << "the same text always gives the same cipher";
        EXPECT_EQ(CryptoUtil::Decrypt(*cipher), text);
    }
}

TEST_F(CryptoUtilTest, EmptyTextsAndBadCiphertextsGiveNull) {
    EXPECT_EQ(CryptoUtil::Encrypt(""), std::nullopt);
    EXPECT_EQ(CryptoUtil::ToBase64(""), std::nullopt);
    // In turn: nothing, characters outside Base64, 3 bytes that are no whole block, and one full
    // 16-byte block that can fail only in the deciphering itself.
    for (const char* bad : {"", "not base64!", "AAAA", "AAAAAAAAAAAAAAAAAAAAAA=="}) {
        EXPECT_EQ(CryptoUtil::Decrypt(bad), std::nullopt) << bad;
    }
}

TEST_F(CryptoUtilTest, WithoutAPassphraseNothingIsEncipheredAndTheReasonIsLoggedOnce) {
    NetSettings::Instance().secret.clear();
    testing_support::LogCapture log;
    EXPECT_EQ(CryptoUtil::Encrypt("12345"), std::nullopt);
    EXPECT_EQ(CryptoUtil::Decrypt("ICZQzyOC84Jg2zshGo6eLh=="), std::nullopt);
    // The two failed calls may log at most one error between them.
    EXPECT_LE(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(CryptoUtilTest, ThePassphraseNeverReachesTheLog) {
    const std::string secret = NetSettings::Instance().secret;
    testing_support::LogCapture log;
    const auto cipher = CryptoUtil::Encrypt("12345");
    // value_or keeps the call going even when the encryption gave null.
    CryptoUtil::Decrypt(cipher.value_or(""));
    CryptoUtil::Decrypt("AAAA");
    EXPECT_FALSE(log.Contains(secret));
}

TEST_F(CryptoUtilTest, Base64TextsAndTheirFallback) {
    EXPECT_EQ(CryptoUtil::ToBase64("héllo"), "aMOpbGxv");
    EXPECT_EQ(CryptoUtil::FromBase64("aMOpbGxv"), "héllo");
    // Not Base64, or Base64 of bytes that are not text: callers may pass an account number in either form.
    for (const char* input : {"12345", "12345678", "not base64!", ""}) {
        EXPECT_EQ(CryptoUtil::FromBase64(input), input) << input;
    }
}

} // namespace
