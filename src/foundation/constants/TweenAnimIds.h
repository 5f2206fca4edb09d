#pragma once

namespace Module::Core {

// Identifiers for groups of tweens, so that their owner can stop or restart its group later.
class TweenAnimIds {
public:
    static inline int id = 0;

    // 1, 2, ..., 499, then 1 again.
    static int GetId() {
        id = id >= 499 ? 1 : id + 1;
        return id;
    }
};

} // namespace Module::Core
