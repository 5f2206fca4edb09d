#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>

namespace backend {

// Token buckets by key (a device, an account, a service id, an address): each holds up to `capacity` requests and
// refills at `capacity` per `period`. A request that finds its bucket empty is refused. Thread-safe; the number of
// buckets kept is bounded, full ones being the first forgotten.
class TokenBuckets {
public:
    using Clock = std::chrono::steady_clock;

    TokenBuckets(double capacity, std::chrono::duration<double> period, std::size_t maxKeys = 100000);

    // Takes one request from the key's bucket; false when it is empty.
    bool Take(const std::string& key, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double level;
        Clock::time_point updated;
    };
    double Refilled(const Bucket& bucket, Clock::time_point now) const;
    void ForgetFull(Clock::time_point now);

    double capacity;
    double perSecond;
    std::size_t maxKeys;
    std::mutex mutex;
    std::map<std::string, Bucket> buckets;
};

} // namespace backend
