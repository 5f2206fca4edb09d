/*
 * Tests the container helpers: emptiness, bounds, growth, removal, reversal, shuffling and JSON
 * lists. Most tests run a table of inputs and expected results through one helper. The shuffle
 * tests repeat the algorithm by hand with an equally seeded generator, so they fix not only the
 * result but also the number and order of random draws.
 */
#include "foundation/utils/ArrayUtil.h"
#include "engine/core/Json.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <queue>
#include <set>
#include <stack>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

using OstrelLib::Utils::ArrayUtil;

namespace {

// Checks both helpers for the same collection, so an error in one cannot hide behind the other.
template <typename C> void ExpectEmptiness(const C& collection, bool empty) {
    EXPECT_EQ(ArrayUtil::IsNull(collection), empty);
    EXPECT_EQ(ArrayUtil::IsNotNull(collection), !empty);
}

TEST(ArrayUtil, IsNullAndIsNotNullAreOppositesForEveryKind) {
    ExpectEmptiness(std::vector<int>{}, true);
    ExpectEmptiness(std::vector<int>{1}, false);
    ExpectEmptiness(std::deque<int>{}, true);
    ExpectEmptiness(std::set<int>{1, 2}, false);
    ExpectEmptiness(std::unordered_set<int>{}, true);
    ExpectEmptiness(std::queue<int>{}, true);
    // A queue has no initializer-list constructor, so it is filled from a deque.
    ExpectEmptiness(std::queue<int>(std::deque<int>{3}), false);
    ExpectEmptiness(std::stack<int>{}, true);
    ExpectEmptiness(std::map<std::string, int>{{"a", 1}}, false);
    ExpectEmptiness(std::unordered_map<int, int>{}, true);
    EXPECT_EQ(ArrayUtil::GetLength(std::vector<int>{}), 0);
    EXPECT_EQ(ArrayUtil::GetCount(std::vector<int>{4, 5, 6}), 3);
}

TEST(ArrayUtil, BoundsAndMembership) {
    const std::vector<int> three = {10, 20, 30};
    // The valid range is 0 to length - 1; with three elements, 2 is inside and 3 is out.
    const std::vector<std::pair<int, bool>> bounds = {{-1, false}, {0, true}, {2, true}, {3, false}, {100, false}};
    for (auto [index, inside] : bounds) {
        EXPECT_EQ(ArrayUtil::InBounds(three, index), inside) << index;
    }
    // An empty array has no valid index, not even 0.
    EXPECT_FALSE(ArrayUtil::InBounds(std::vector<int>{}, 0));

    enum class Kind { A, B, C };
    const std::vector<Kind> kinds = {Kind::A, Kind::C};
    EXPECT_TRUE(ArrayUtil::Contains(kinds, Kind::C));
    EXPECT_FALSE(ArrayUtil::Contains(kinds, Kind::B));
    EXPECT_TRUE(ArrayUtil::Contains(std::vector<std::string>{"x", "y"}, std::string("y")));
}

TEST(ArrayUtil, GrowthKeepsElementsAndReachesTheIndex) {
    struct Case {
        int length, index, expected;
    };
    // The expected lengths double the old length if that is enough to reach the index, and
    // otherwise double the index: 4 at 5 gives 8, but 4 at 8 gives 16, as index 8 lies outside 8
    // elements. An empty array at index 0 grows to 1, because doubling 0 gives nothing. An index
    // already inside, or a negative one, changes nothing.
    const std::vector<Case> cases = {
        {4, 5, 8}, {4, 9, 18}, {4, 8, 16}, {4, 3, 4}, {1, 1, 2}, {0, 0, 1}, {0, 3, 6}, {2, -1, 2},
    };
    for (const Case& c : cases) {
        std::vector<int> array(static_cast<std::size_t>(c.length));
        for (int i = 0; i < c.length; ++i) {
            array[static_cast<std::size_t>(i)] = i + 1;
        }
        ArrayUtil::EnsureCapacity(array, c.index);
        EXPECT_EQ(ArrayUtil::GetLength(array), c.expected) << c.length << " at " << c.index;
        for (int i = 0; i < c.length; ++i) {
            EXPECT_EQ(array[static_cast<std::size_t>(i)], i + 1);
        }
        // A negative index can never be in bounds, so only the others are checked.
        if (c.index >= 0) {
            EXPECT_TRUE(ArrayUtil::InBounds(array, c.index));
        }
    }
    std::vector<int> grown = {1, 2, 3, 4};
    // Index 2 already fits into four elements, yet the length doubles to 8 and the new places are
    // zero.
    ArrayUtil::EnsureCore(grown, 2);
    EXPECT_EQ(grown, (std::vector<int>{1, 2, 3, 4, 0, 0, 0, 0})) << "EnsureCore always grows";
}

TEST(ArrayUtil, RemovalAndReversal) {
    struct Removal {
        std::vector<char> array;
        int index;
        std::vector<char> expected;
    };
    // Indices 3 and -1 lie outside and leave the array as it is, as does removing from an empty
    // one.
    const std::vector<Removal> removals = {
        {{'a', 'b', 'c'}, 1, {'a', 'c'}},      {{'a', 'b', 'c'}, 0, {'b', 'c'}},       {{'a', 'b', 'c'}, 2, {'a', 'b'}},
        {{'a', 'b', 'c'}, 3, {'a', 'b', 'c'}}, {{'a', 'b', 'c'}, -1, {'a', 'b', 'c'}}, {{}, 0, {}},
    };
    // The entries are copied, since the helper edits its argument in place and the table is const.
    for (auto [array, index, expected] : removals) {
        ArrayUtil::RemoveAt(array, index);
        EXPECT_EQ(array, expected) << index;
    }
    const std::vector<std::pair<std::vector<int>, std::vector<int>>> reversals = {
        {{1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}}, {{1, 2}, {2, 1}}, {{7}, {7}}, {{}, {}}};
    for (auto [list, expected] : reversals) {
        ArrayUtil::Reverse(list);
        EXPECT_EQ(list, expected);
    }
}

TEST(ArrayUtil, ShuffleDrawsFromTheTopDown) {
    // The same draws as the shuffle: for n from the count down to 2, j in [0, n), swap j and n - 1.
    std::vector<int> expected = {1, 2, 3, 4, 5, 6};
    // Same seed as the shuffled generator below, so both produce the same draws. One extra or
    // missing draw would shift the rest.
    engine::Random reference(7);
    for (int n = 6; n > 1; --n) {
        std::swap(expected[static_cast<std::size_t>(reference.Range(0, n))], expected[static_cast<std::size_t>(n - 1)]);
    }
    std::vector<int> list = {1, 2, 3, 4, 5, 6};
    engine::Random seeded(7);
    ArrayUtil::Shuffle(list, seeded);
    EXPECT_EQ(list, expected);

    // Seeding the shared generator with 99 must match a new generator made with 99, which also
    // shows that the overload without a generator uses the shared one.
    ArrayUtil::rand().InitState(99);
    std::vector<int> viaShared = {1, 2, 3, 4, 5, 6};
    ArrayUtil::Shuffle(viaShared);
    engine::Random same(99);
    std::vector<int> viaSeed = {1, 2, 3, 4, 5, 6};
    ArrayUtil::Shuffle(viaSeed, same);
    EXPECT_EQ(viaShared, viaSeed);

    // With fewer than two elements there is nothing to swap. The generator must not advance
    // either, so its next number still equals that of the untouched control.
    for (std::vector<int> small : {std::vector<int>{}, std::vector<int>{9}}) {
        engine::Random untouched(5);
        engine::Random control(5);
        const auto before = small;
        ArrayUtil::Shuffle(small, untouched);
        EXPECT_EQ(small, before);
        EXPECT_EQ(untouched.NextUInt(), control.NextUInt()) << "nothing drawn";
    }
}

TEST(ArrayUtil, UniqueOrderSkipsSwapsThatMatchTheValueJustFixed) {
    const std::vector<int> start = {1, 1, 2, 2, 3, 3, 4, 4};
    // Fifty seeds make the skip happen at different positions, or not at all.
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        std::vector<int> expected = start;
        engine::Random reference(seed);
        const int count = static_cast<int>(expected.size());
        for (int n = count; n > 1; --n) {
            const int j = reference.Range(0, n);
            // Place n was fixed in the previous pass, and n < count keeps the first pass from
            // reading beyond the end. If pass n = 8 draws 0, the last place becomes 1; if n = 7
            // then draws 1, which also holds 1, the swap is skipped. The draw is used up all the
            // same, and place n - 1 keeps its value.
            if (n < count && expected[static_cast<std::size_t>(j)] == expected[static_cast<std::size_t>(n)]) {
                continue;
            }
            std::swap(expected[static_cast<std::size_t>(j)], expected[static_cast<std::size_t>(n - 1)]);
        }
        std::vector<int> list = start;
        engine::Random seeded(seed);
        ArrayUtil::Shuffle(list, true, seeded);
        ASSERT_EQ(list, expected) << seed;

        std::vector<int> plain = start;
        engine::Random again(seed);
        ArrayUtil::Shuffle(plain, false, again);
        std::vector<int> reference2 = start;
        engine::Random again2(seed);
        ArrayUtil::Shuffle(reference2, again2);
        ASSERT_EQ(plain, reference2) << "uniqueOrder false is the plain shuffle";
    }
}

struct Message {
    int id = 0;
    std::string text;
};
// Must stay in the same namespace as Message, because the JSON library finds both conversions
// through argument-dependent lookup.
void to_json(engine::Json& json, const Message& m) {
    json = engine::Json{{"id", m.id}, {"text", m.text}};
}
void from_json(const engine::Json& json, Message& m) {
    // A missing key gives the default, so partial objects can be read.
    m.id = engine::JsonValue(json, "id", 0);
    m.text = engine::JsonValue<std::string>(json, "text", "");
}

TEST(ArrayUtil, JsonListsTravelInsideAnItemsObject) {
    // Compares the exact text, so the key name, the order and the absence of spaces are all part
    // of the format.
    EXPECT_EQ(ArrayUtil::ToJsonList(std::vector<int>{1, 2, 3}), R"({"Items":[1,2,3]})");
    EXPECT_EQ(ArrayUtil::ToJsonList(std::vector<int>{}), R"({"Items":[]})");
    const std::string messages = ArrayUtil::ToJsonList(std::vector<Message>{{1, "hi"}, {2, "yo"}});
    EXPECT_EQ(messages, R"({"Items":[{"id":1,"text":"hi"},{"id":2,"text":"yo"}]})");

    auto back = ArrayUtil::FromJsonList<Message>(messages);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[1].text, "yo");

    struct Case {
        const char* text;
        bool parses;
        std::size_t count;
    };
    // A null or missing list reads as empty, so the result exists with 0 items. Broken text, a
    // bare array, a number in place of the list or an element of the wrong type gives no result at
    // all.
    const std::vector<Case> cases = {
        {R"({"Items":[3,4]})", true, 2},
        {R"({"Items":null})", true, 0},
        {R"({"Other":1})", true, 0},
        {"not json", false, 0},
        {"[1,2]", false, 0},
        {R"({"Items":5})", false, 0},
        {R"({"Items":["x"]})", false, 0},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so the count covers this call only: one error for a failed
        // parse and none for a good one.
        testing_support::LogCapture log;
        auto items = ArrayUtil::FromJsonList<int>(c.text);
        EXPECT_EQ(items.has_value(), c.parses) << c.text;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.parses ? 0 : 1) << c.text;
        if (items) {
            EXPECT_EQ(items->size(), c.count) << c.text;
        }
    }
}

} // namespace
