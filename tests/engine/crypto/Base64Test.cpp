#include "engine/crypto/Base64.h"

#include <gtest/gtest.h>

using engine::Base64;
using engine::Bytes;

namespace {

TEST(Base64, MatchesRfc4648Vectors) {
    const struct {
        const char* plain;
        const char* encoded;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64::Encode(engine::ToBytes(c.plain)), c.encoded) << c.plain;
        EXPECT_EQ(Base64::Decode(c.encoded), engine::ToBytes(c.plain)) << c.encoded;
    }
}

TEST(Base64, RoundTripsEveryByteValueWithTheStandardAlphabet) {
    Bytes all(256);
    for (int i = 0; i < 256; ++i) {
        all[i] = static_cast<std::uint8_t>(i);
    }
    std::string text = Base64::Encode(all);
    EXPECT_NE(text.find('+'), std::string::npos);
    EXPECT_NE(text.find('/'), std::string::npos);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(Base64::Decode(text), all);
}

TEST(Base64, RejectsAnythingButCanonicalStandardBase64) {
    const char* cases[] = {
        "Zg",       // missing padding
        "Zg=",      // short padding
        "Zm9v\n",   // line break
        " Zm9v",    // leading space
        "Zm 9v",    // inner space
        "Zm-v",     // URL-safe alphabet
        "Zm_v",     // URL-safe alphabet
        "Z===",     // too much padding
        "====",     // padding only
        "Zg==Zm9v", // padding before the end
        "Zm=v",     // padding inside a group
        "Zh==",     // leftover bits not zero
        "Zm9=",     // leftover bits not zero
        "Zm9v!A==", // character outside the alphabet
    };
    for (const char* text : cases) {
        EXPECT_FALSE(Base64::Decode(text)) << '"' << text << '"';
    }
    EXPECT_FALSE(Base64::Decode(std::string_view("Zm\0v", 4)));
}

} // namespace
