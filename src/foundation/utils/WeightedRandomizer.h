#pragma once

#include "engine/math/Random.h"
#include "foundation/utils/ClockSeed.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace OstrelLib::Utils {

// Draws a key with probability weight / total weight.
template <typename T> class WeightedRandomizer {
public:
    using Weights = std::map<T, int>;

    // The weights are sorted once here, so a randomizer kept for many draws sorts nothing per draw.
    explicit WeightedRandomizer(const Weights& weights) : _sorted(Sort(weights)) {
        for (const auto& pair : _sorted) {
            _total += pair.second;
        }
    }
    static WeightedRandomizer From(const Weights& spawnRate) { return WeightedRandomizer(spawnRate); }

    // One generator per key type, seeded from the clock on first use; tests reseed it or pass their own.
    static engine::Random& _random() {
        static engine::Random generator(ClockSeed());
        return generator;
    }

    // The pairs by ascending weight (equal weights keep key order).
    static std::vector<std::pair<T, int>> Sort(const Weights& weights) {
        std::vector<std::pair<T, int>> sorted(weights.begin(), weights.end());
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
        return sorted;
    }

    // When every weight is 0, the key with the largest weight (the last after sorting); nothing for an empty table.
    std::optional<T> TakeOne(engine::Random& random = _random()) const {
        if (_sorted.empty()) {
            return std::nullopt;
        }
        // A total beyond the generator's integer range is drawn over the part it can reach.
        std::int64_t r =
            random.Range(0, static_cast<int>(std::min<std::int64_t>(_total, std::numeric_limits<int>::max())));
        for (const auto& [key, weight] : _sorted) {
            if (r < weight) {
                return key;
            }
            r -= weight;
        }
        return _sorted.back().first;
    }

private:
    std::vector<std::pair<T, int>> _sorted;
    std::int64_t _total = 0;
};

} // namespace OstrelLib::Utils
