/*
 * Checks that JSON is read strictly into C++ types: a value of the wrong type or out of range is
 * refused, never converted or wrapped. Most checks go through Reads, which parses a text, reads it
 * into T and turns a JsonReadError into false. The last two tests look at the error's path and at
 * the parser's depth bound.
 */
#include "engine/core/JsonRead.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::Json;
using engine::JsonReadError;

enum class Kind : std::uint8_t { A = 0, B = 1 };
using IntKeyed = std::map<int, std::string>;
using TextKeyed = std::map<std::string, int>;

// True when the text reads into T; the value read is checked by `expect` when given.
template <typename T> bool Reads(const char* text, std::function<void(const T&)> expect = {}) {
    T value{};
    try {
        // Just a JsonReadError counts as a refusal; any other exception leaves the helper and
        // fails the test.
        engine::ReadJson(engine::ParseJson(text).value(), value);
    } catch (const JsonReadError&) {
        return false;
    }
    if (expect) {
        expect(value);
    }
    return true;
}

TEST(JsonRead, ScalarsReadOnlyFromTheirOwnTypeAndRange) {
    EXPECT_TRUE(Reads<std::int32_t>("-2147483648", [](auto v) { EXPECT_EQ(v, INT32_MIN); }));
    EXPECT_TRUE(Reads<std::int32_t>("2147483647"));
    // One above the largest 32-bit value, which the line before accepts.
    EXPECT_FALSE(Reads<std::int32_t>("2147483648"));
    EXPECT_FALSE(Reads<std::int32_t>("\"98000\""));
    EXPECT_FALSE(Reads<std::int32_t>("98000.0")) << "a float in an integer field";
    EXPECT_FALSE(Reads<std::int32_t>("1e3"));
    EXPECT_FALSE(Reads<std::int32_t>("true"));
    EXPECT_FALSE(Reads<std::int64_t>("18446744073709551615")) << "2^64-1 does not wrap to -1";
    EXPECT_FALSE(Reads<std::int64_t>("36893488147419103232")) << "beyond 64 bits";
    EXPECT_TRUE(Reads<std::uint64_t>("18446744073709551615"));
    EXPECT_FALSE(Reads<std::uint64_t>("-1"));
    EXPECT_TRUE(Reads<std::uint8_t>("255"));
    EXPECT_FALSE(Reads<std::uint8_t>("300")) << "300 does not wrap to 44";
    EXPECT_FALSE(Reads<std::int8_t>("-129"));
    EXPECT_TRUE(Reads<float>("7", [](auto v) { EXPECT_EQ(v, 7.0f); }));
    // Beyond the largest float, about 3.4e38, but well within a double.
    EXPECT_FALSE(Reads<float>("1e300"));
    EXPECT_TRUE(Reads<double>("1e300"));
    EXPECT_FALSE(Reads<double>("\"1.5\""));
    EXPECT_FALSE(Reads<bool>("1"));
    EXPECT_FALSE(Reads<std::string>("5"));
    EXPECT_FALSE(Reads<std::string>("null"));
    EXPECT_TRUE(Reads<Kind>("1", [](auto v) { EXPECT_EQ(v, Kind::B); }));
    // The enum is stored in a std::uint8_t, where 256 would wrap to 0 and pass for Kind::A.
    EXPECT_FALSE(Reads<Kind>("256"));
}

TEST(JsonRead, ContainersCheckEveryElementAndKey) {
    EXPECT_TRUE(Reads<std::vector<int>>("[1, 2]", [](auto v) { EXPECT_EQ(v, (std::vector<int>{1, 2})); }));
    EXPECT_FALSE(Reads<std::vector<int>>("[1, \"2\"]"));
    EXPECT_FALSE(Reads<std::vector<int>>("{}"));
    EXPECT_FALSE(Reads<std::set<std::uint8_t>>("[1, 256]"));
    // A map whose keys are not strings is written as an array of [key, value] pairs; one with
    // string keys is a plain object.
    EXPECT_TRUE(Reads<IntKeyed>("[[1, \"a\"], [2, \"b\"]]"));
    EXPECT_FALSE(Reads<IntKeyed>("[[1, \"a\"], [\"2\", \"b\"]]")) << "one bad key fails the map";
    // A pair must have exactly two elements.
    EXPECT_FALSE(Reads<IntKeyed>("[[1, \"a\", 3]]"));
    EXPECT_TRUE(Reads<TextKeyed>("{\"a\": 1}"));
    EXPECT_FALSE(Reads<TextKeyed>("{\"a\": 1, \"b\": 1.5}"));
    EXPECT_TRUE(Reads<std::optional<int>>("null", [](auto v) { EXPECT_FALSE(v); }));
    EXPECT_FALSE(Reads<std::optional<int>>("\"x\""));
}

TEST(JsonRead, TheErrorNamesThePathToTheValue) {
    std::map<std::string, std::vector<std::map<int, int>>> value;
    try {
        engine::ReadJson(engine::ParseJson(R"({"cars": [[[1, 2]], [[3, "x"]]]})").value(), value);
        FAIL() << "read";
    } catch (const JsonReadError& error) {
        // The path follows the nesting: the key "cars", vector element 1, pair 0 of that map, then
        // item 1 of the pair, which is its value.
        EXPECT_EQ(std::string(error.what()), "[\"cars\"][1][0][1]: expected an integer, found string \"x\"");
    }
}

TEST(JsonRead, DocumentsNestedPastTheBoundDoNotParse) {
    // A depth of 2 gives "[[]]".
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(engine::ParseJson(nested(engine::MaxJsonDepth)));
    EXPECT_FALSE(engine::ParseJson(nested(engine::MaxJsonDepth + 1)));
    // Very deep input must come back as an ordinary parse failure, even inside an object.
    EXPECT_FALSE(engine::ParseJson("{\"a\": " + nested(100000) + "}"));
    EXPECT_FALSE(engine::ParseJson("{\"a\": 1"));
    EXPECT_EQ(engine::ParseJson("{\"a\": [1, {\"b\": null}]}"), Json::parse("{\"a\": [1, {\"b\": null}]}"));
}

} // namespace
