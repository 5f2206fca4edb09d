#pragma once

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "foundation/utils/ClockSeed.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace OstrelLib::Utils {

// Tests and edits over the standard containers: "arrays" are std::vector, "lists" any random-access sequence,
// and the tests take any container with empty() and size() (sets, queues, stacks, maps).
class ArrayUtil {
public:
    // Carries a list through JSON as {"Items": [...]}, the form the backend sends and expects.
    template <typename T> struct ListWrapper {
        std::vector<T> Items;

        friend void to_json(engine::Json& json, const ListWrapper& wrapper) {
            json = engine::Json::object();
            json["Items"] = wrapper.Items;
        }
        friend void from_json(const engine::Json& json, ListWrapper& wrapper) {
            if (auto it = json.find("Items"); it != json.end() && !it->is_null()) {
                it->get_to(wrapper.Items);
            }
        }
    };

    // The generator of the shuffles, seeded from the clock on first use; tests reseed it.
    static engine::Random& rand() {
        static engine::Random generator(ClockSeed());
        return generator;
    }

    template <typename C> static bool IsNull(const C& collection) { return collection.empty(); }
    template <typename C> static bool IsNotNull(const C& collection) { return !collection.empty(); }
    template <typename C> static int GetLength(const C& array) { return static_cast<int>(array.size()); }
    template <typename C> static int GetCount(const C& list) { return GetLength(list); }

    template <typename C> static bool InBounds(const C& collection, int index) {
        return index >= 0 && static_cast<std::size_t>(index) < collection.size();
    }

    template <typename C, typename V> static bool Contains(const C& array, const V& value) {
        return std::find(array.begin(), array.end(), value) != array.end();
    }

    template <typename T> static void EnsureCapacity(std::vector<T>& array, int index) {
        if (index >= GetLength(array)) {
            EnsureCore(array, index);
        }
    }

    // Doubles the length, or makes it twice the index when that is further; always long enough to hold the index
    // (an empty array would otherwise stay empty).
    template <typename T> static void EnsureCore(std::vector<T>& array, int index) {
        const std::size_t doubled = 2 * array.size();
        std::size_t length = doubled;
        if (index >= 0) {
            const auto wanted = static_cast<std::size_t>(index);
            length = wanted >= doubled ? 2 * wanted : doubled;
            length = std::max(length, wanted + 1);
        }
        array.resize(length);
    }

    // Does nothing for an index outside the array.
    template <typename T> static void RemoveAt(std::vector<T>& array, int index) {
        if (InBounds(array, index)) {
            array.erase(array.begin() + index);
        }
    }

    template <typename List> static void Reverse(List& list) { std::reverse(list.begin(), list.end()); }

    template <typename List> static void Shuffle(List& list, engine::Random& random = rand()) {
        ShuffleCore(list, random, [](int, int) { return false; });
    }
    // With uniqueOrder, equal values tend not to end up side by side: a draw that would put a value next to an
    // equal one fixed in the previous step is skipped.
    template <typename List> static void Shuffle(List& list, bool uniqueOrder, engine::Random& random = rand()) {
        const int count = GetLength(list);
        ShuffleCore(list, random, [&](int j, int n) { return uniqueOrder && n < count && list[j] == list[n]; });
    }

    template <typename T> static std::string ToJsonList(const std::vector<T>& list) {
        return engine::Json(ListWrapper<T>{list}).dump();
    }
    // Empty for an object without "Items"; nothing (with a logged reason) for text that is not such an object.
    template <typename T> static std::optional<std::vector<T>> FromJsonList(std::string_view json) {
        auto parsed = engine::ParseJson(json);
        if (!parsed || !parsed->is_object()) {
            engine::Log::Error("Expected a JSON object with an \"Items\" list");
            return std::nullopt;
        }
        try {
            return parsed->template get<ListWrapper<T>>().Items;
        } catch (const engine::Json::exception& error) {
            engine::Log::Error("The \"Items\" list does not hold the expected records: {}", error.what());
            return std::nullopt;
        }
    }

private:
    // For n from the count down to 2: draw j in [0, n) and swap j with n - 1, unless skip(j, n) says otherwise.
    template <typename List, typename Skip> static void ShuffleCore(List& list, engine::Random& random, Skip skip) {
        for (int n = GetLength(list); n > 1; --n) {
            const int j = random.Range(0, n);
            if (skip(j, n)) {
                continue;
            }
            using std::swap;
            swap(list[j], list[n - 1]);
        }
    }
};

} // namespace OstrelLib::Utils
