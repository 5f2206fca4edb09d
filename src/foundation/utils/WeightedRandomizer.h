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

    explicit WeightedRandomizer(Weights weights) : _weights(std::move(weights)) {}
    static WeightedRandomizer From(Weights spawnRate) { return WeightedRandomizer(std::move(spawnRate)); }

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
        const auto sorted = Sort(_weights);
        if (sorted.empty()) {
            return std::nullopt;
        }
        std::int64_t total = 0;
        for (const auto& pair : sorted) {
            total += pair.second;
        }
        // A total beyond the generator's integer range is drawn over the part it can reach.
        std::int64_t r =
            random.Range(0, static_cast<int>(std::min<std::int64_t>(total, std::numeric_limits<int>::max())));
        for (const auto& [key, weight] : sorted) {
            if (r < weight) {
                return key;
            }
            r -= weight;
        }
        return sorted.back().first;
    }

private:
    Weights _weights;
};

} // namespace OstrelLib::Utils
