#pragma once

#include <functional>

namespace engine {

// Game state kept in statics (service slots, static events, remembered times) registers how it goes back to its
// start here, and the game's shutdown resets all of it, so a second boot in one process starts clean.
class StaticState {
public:
    // Returns true, so a file-scope constant can register at start-up.
    static bool AddReset(std::function<void()> reset);
    static void ResetAll();
};

} // namespace engine
