#include "engine/crypto/Ed25519.h"
#include "engine/resources/Content.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string SandboxKey() {
    return engine::Content::ReadText(engine::Content::Root() / "device/store-sandbox-key.pem").value_or("");
}

// A second key, made once by `openssl genpkey -algorithm ed25519`, so a signature under another key can be tried.
constexpr const char* OtherKey = "-----BEGIN PRIVATE KEY-----\n"
                                 "MC4CAQAwBQYDK2VwBCIEIEXNrRTW/QGWy9pwsE83nij+SNRkBy3eWh6t8XP75Jtl\n"
                                 "-----END PRIVATE KEY-----\n";

TEST(Ed25519Test, ASignatureVerifiesUnderItsOwnPublicKeyOnly) {
    const engine::Bytes message = engine::ToBytes("{\"orderId\":\"SBX.0001\"}");
    const auto signature = engine::Ed25519::Sign(SandboxKey(), message);
    const auto publicKey = engine::Ed25519::PublicKeyOf(SandboxKey());
    const auto otherPublicKey = engine::Ed25519::PublicKeyOf(OtherKey);
    ASSERT_TRUE(signature && publicKey && otherPublicKey);
    EXPECT_EQ(signature->size(), engine::Ed25519::SignatureSize);
    EXPECT_TRUE(engine::Ed25519::Verify(*publicKey, message, *signature));
    EXPECT_FALSE(engine::Ed25519::Verify(*otherPublicKey, message, *signature));
}

TEST(Ed25519Test, OneChangedByteOfMessageOrSignatureFails) {
    const engine::Bytes message = engine::ToBytes("receipt text");
    const engine::Bytes signature = engine::Ed25519::Sign(SandboxKey(), message).value();
    const std::string publicKey = engine::Ed25519::PublicKeyOf(SandboxKey()).value();
    engine::Bytes changedMessage = message;
    changedMessage[3] ^= 1;
    engine::Bytes changedSignature = signature;
    changedSignature[10] ^= 0x80;
    EXPECT_FALSE(engine::Ed25519::Verify(publicKey, changedMessage, signature));
    EXPECT_FALSE(engine::Ed25519::Verify(publicKey, message, changedSignature));
    EXPECT_FALSE(engine::Ed25519::Verify(publicKey, message, engine::Bytes(signature.begin(), signature.end() - 1)));
}

TEST(Ed25519Test, KeysThatDoNotLoadSignAndVerifyNothing) {
    const engine::Bytes message = engine::ToBytes("x");
    EXPECT_FALSE(engine::Ed25519::Sign("not a key", message));
    EXPECT_FALSE(engine::Ed25519::PublicKeyOf(""));
    EXPECT_FALSE(engine::Ed25519::Verify("not a key", message, engine::Bytes(64)));
    // A public key where a private one is expected.
    EXPECT_FALSE(engine::Ed25519::Sign(engine::Ed25519::PublicKeyOf(SandboxKey()).value(), message));
}

} // namespace
