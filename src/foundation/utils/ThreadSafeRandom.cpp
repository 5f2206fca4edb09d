/*
 * Hands out random integers without a lock on each call: a thread takes the mutex only on its
 * first draw, to pull a seed from the shared clock-seeded generator.
 */
#include "foundation/utils/ThreadSafeRandom.h"

#include "engine/math/Random.h"
#include "foundation/utils/ClockSeed.h"

#include <mutex>
#include <optional>

namespace OstrelLib::Utils {

namespace {

std::mutex globalLock;

engine::Random& Global() {
    static engine::Random global(ClockSeed());
    return global;
}

std::uint32_t NextSeed() {
    std::lock_guard lock(globalLock);
    // The mask clears the top bit, so seeds lie in 0..2147483647.
    return Global().NextUInt() & 0x7fffffffu;
}

thread_local std::optional<engine::Random> local;

} // namespace

int ThreadSafeRandom::Next(int minInclusive, int maxExclusive) {
    if (!local) {
        local.emplace(NextSeed());
    }
    return local->Range(minInclusive, maxExclusive);
}

} // namespace OstrelLib::Utils
