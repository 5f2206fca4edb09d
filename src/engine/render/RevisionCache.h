#pragma once

#include <cstdint>
#include <unordered_map>

namespace engine {

// Which revision of each object a back end holds, by instance id: what to upload again.
class RevisionCache {
public:
    // True (and remembered) when the object is new to the cache or its revision moved since.
    bool NeedsUpload(int instanceId, std::uint64_t revision) {
        auto [it, inserted] = held.try_emplace(instanceId, revision);
        if (inserted) {
            return true;
        }
        if (it->second == revision) {
            return false;
        }
        it->second = revision;
        return true;
    }
    void Forget(int instanceId) { held.erase(instanceId); }
    void Clear() { held.clear(); }

private:
    std::unordered_map<int, std::uint64_t> held;
};

} // namespace engine
