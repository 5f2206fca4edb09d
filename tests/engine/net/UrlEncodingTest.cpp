/*
 * Checks percent-encoding of single strings and of whole form field lists against fixed expected
 * texts.
 */
#include "engine/net/UrlEncoding.h"

#include <gtest/gtest.h>

namespace {

TEST(UrlEncoding, KeepsOnlyUnreservedCharactersAndEscapesTheRestInUpperCase) {
    const struct {
        // A std::string because the last row contains a NUL byte, which would end a C string
        // early.
        std::string text;
        const char* encoded;
    } cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"Zm9v+/=", "Zm9v%2B%2F%3D"},
        {"k=v&x?#%", "k%3Dv%26x%3F%23%25"},
        {"\xc3\xa7", "%C3%A7"},
        {std::string("\0\xff", 2), "%00%FF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::UrlEncode(c.text), c.encoded) << c.text;
    }
}

TEST(UrlEncoding, JoinsFormFieldsInOrder) {
    EXPECT_EQ(engine::FormEncode({}), "");
    EXPECT_EQ(engine::FormEncode({{"ver", "1.42"}, {"empty", ""}, {"a b", "c&d"}}), "ver=1.42&empty=&a%20b=c%26d");
}

} // namespace
