/*
 * Holds engine::ParseJson to the behaviour of the JSON library behind engine::Json. Two tables of
 * texts drive the checks: for valid texts the parser must give a tree that SameJsonTree accepts
 * beside the library's own, and for broken ones an empty optional. Another test pins which number
 * type a text turns into. Nesting is measured against the engine's own limit, MaxJsonDepth, with
 * one text exactly at it and one a level past it.
 */
#include "engine/core/Json.h"
#include "support/SameJsonTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Json;

// The library's own reading of the same text, the reference the parser must build.
Json Reference(const std::string& text) {
    // The null callback filters nothing, and false turns exceptions off, so broken text gives a
    // discarded value instead of a throw. The refusal test relies on that when it asks
    // is_discarded().
    return Json::parse(text, nullptr, false);
}

TEST(ParseJson, BuildsTheLibrarysTreeFromValidText) {
    // The long integers sit on the edges of 64 bits: 18446744073709551615 is 2^64 - 1, the largest
    // unsigned value, and -9223372036854775808 is -2^63, the smallest signed one; each is followed
    // by its neighbour just out of range. Repeated keys are valid and must resolve as the library
    // resolves them, even when the values differ in kind. The length 6 keeps the NUL and the x
    // behind it in the string: the NUL ends the input after a complete value, so the x does no
    // harm.
    const std::vector<std::string> texts = {"{}",
                                            "[]",
                                            "0",
                                            "-0",
                                            "7",
                                            "-7",
                                            "18446744073709551615",
                                            "18446744073709551616",
                                            "-9223372036854775808",
                                            "-9223372036854775809",
                                            "1.5",
                                            "-1.5e-3",
                                            "1E+2",
                                            "2e0",
                                            "1e-400",
                                            "4.9e-324",
                                            "0.1000000000000000055511151231257827",
                                            "true",
                                            "false",
                                            "null",
                                            R"("")",
                                            R"("a\"b\\c\/d\b\f\n\r\t")",
                                            R"("\u00e9\u20AC\ud83d\ude00")",
                                            "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"",
                                            R"("\u0000")",
                                            "\"\x7F\"",
                                            " \t\r\n{\"a\" : [ 1 , 2 ] , \"b\":{}} \n",
                                            "\xEF\xBB\xBF{\"a\":1}",
                                            R"({"b":1,"a":2,"c":3})",
                                            R"({"a":1,"a":2})",
                                            R"({"a":{"x":1},"b":0,"a":[2]})",
                                            R"([[],{},[[]],""])",
                                            std::string("[1] \0x", 6),
                                            std::string(engine::MaxJsonDepth, '[') +
                                                std::string(engine::MaxJsonDepth, ']')};
    for (const std::string& text : texts) {
        const std::optional<Json> parsed = engine::ParseJson(text);
        // An assertion rather than an expectation, because the next line dereferences the
        // optional.
        ASSERT_TRUE(parsed) << text;
        EXPECT_TRUE(SameJsonTree(*parsed, Reference(text))) << text << " read as " << parsed->dump();
    }
}

TEST(ParseJson, NumberTypesFollowTheText) {
    EXPECT_TRUE(engine::ParseJson("7")->is_number_unsigned());
    // is_number_integer() is true for signed and unsigned values alike, so this shows that -0
    // stays a whole number instead of becoming a float, not which of the two integer types it
    // gets.
    EXPECT_TRUE(engine::ParseJson("-0")->is_number_integer());
    EXPECT_TRUE(engine::ParseJson("18446744073709551616")->is_number_float()) << "beyond 64 bits";
    // The decimal point alone decides the type here, since the value equals the 7 above.
    EXPECT_TRUE(engine::ParseJson("7.0")->is_number_float());
}

TEST(ParseJson, RefusesWhatTheLibraryRefuses) {
    // The escapes cover lone or wrongly paired surrogates. The raw bytes cover overlong UTF-8 (C0
    // 80), an encoded surrogate (ED A0 80), a code point above U+10FFFF (F4 90 80 80), and cut or
    // stray sequences. 1e400 is well formed but too large for a double, while 1e-400 in the valid
    // table merely underflows. The length 5 keeps the NUL inside the array, where input may not
    // end yet.
    const std::vector<std::string> texts = {"",
                                            " ",
                                            "{",
                                            "}",
                                            "[1,]",
                                            "[,1]",
                                            R"({"a":1,})",
                                            R"({"a" 1})",
                                            "{a:1}",
                                            R"({"a":1 "b":2})",
                                            "[1 2]",
                                            "01",
                                            "-01",
                                            "-",
                                            "1.",
                                            ".5",
                                            "+1",
                                            "1e",
                                            "1e+",
                                            "0x10",
                                            "NaN",
                                            "Infinity",
                                            "tru",
                                            "nul",
                                            "truex",
                                            "'a'",
                                            R"("abc)",
                                            R"("\x")",
                                            R"("\u12")",
                                            R"("\u12G4")",
                                            R"("\ud800")",
                                            R"("\ud800\u0041")",
                                            R"("\udc00")",
                                            "\"\x01\"",
                                            "\"a\nb\"",
                                            "\"\xC0\x80\"",
                                            "\"\xC1\xBF\"",
                                            "\"\xE0\x80\x80\"",
                                            "\"\xED\xA0\x80\"",
                                            "\"\xF0\x80\x80\x80\"",
                                            "\"\xF4\x90\x80\x80\"",
                                            "\"\xF5\x80\x80\x80\"",
                                            "\"\xE2\x82\"",
                                            "\"\x80\"",
                                            "\"\xC3\x28\"",
                                            "\xEF\xBB{}",
                                            "{} {}",
                                            "[1] x",
                                            "1e400",
                                            "-1e400",
                                            std::string("[1,\0]", 5),
                                            "//c\n{}",
                                            "[1]/*c*/",
                                            std::string(engine::MaxJsonDepth + 1, '[') +
                                                std::string(engine::MaxJsonDepth + 1, ']')};
    for (const std::string& text : texts) {
        EXPECT_FALSE(engine::ParseJson(text)) << text;
        // The text that nests too deep has 2 * (MaxJsonDepth + 1) characters and skips this check,
        // because the library sets no such depth limit and would accept it. A new text must be
        // shorter than MaxJsonDepth for the library's refusal to be confirmed too.
        if (text.size() < engine::MaxJsonDepth) {
            EXPECT_TRUE(Reference(text).is_discarded()) << text;
        }
    }
}

} // namespace
