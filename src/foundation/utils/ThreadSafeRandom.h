#pragma once

namespace OstrelLib::Utils {

// Random integers from any thread: each thread draws from its own generator, seeded once from a shared one.
class ThreadSafeRandom {
public:
    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Next(int minInclusive, int maxExclusive);
};

} // namespace OstrelLib::Utils
