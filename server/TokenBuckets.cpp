/*
 * Limits requests per key by a level that is brought up to date only when the key is used, without
 * a timer. Take holds the mutex throughout, and the two helpers rely on that.
 */
#include "server/TokenBuckets.h"

#include <algorithm>

namespace backend {

TokenBuckets::TokenBuckets(double capacity, std::chrono::duration<double> period, std::size_t maxKeys)
    : capacity(capacity), perSecond(capacity / period.count()), maxKeys(maxKeys) {}

// With capacity 10 per 60 seconds, level 4 becomes 6 after 12 seconds. Negative time counts as
// zero.
double TokenBuckets::Refilled(const Bucket& bucket, Clock::time_point now) const {
    const double seconds = std::chrono::duration<double>(now - bucket.updated).count();
    return std::min(capacity, bucket.level + std::max(0.0, seconds) * perSecond);
}

void TokenBuckets::ForgetFull(Clock::time_point now) {
    // A full bucket equals a new one, so forgetting it changes nothing for its key.
    std::erase_if(buckets, [&](const auto& entry) { return Refilled(entry.second, now) >= capacity; });
    // Still too many: every key is busy; start over rather than grow without bound.
    if (buckets.size() >= maxKeys) {
        buckets.clear();
    }
}

bool TokenBuckets::Take(const std::string& key, Clock::time_point now) {
    std::lock_guard lock(mutex);
    auto found = buckets.find(key);
    if (found == buckets.end()) {
        if (buckets.size() >= maxKeys) {
            ForgetFull(now);
        }
        found = buckets.emplace(key, Bucket{capacity, now}).first;
    }
    Bucket& bucket = found->second;
    bucket.level = Refilled(bucket, now);
    bucket.updated = now;
    if (bucket.level < 1.0) {
        return false;
    }
    bucket.level -= 1.0;
    return true;
}

} // namespace backend
