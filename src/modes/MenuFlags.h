#pragma once

#include <cstdint>

namespace Module::Core {

// The flags the game modes leave for the menus to read when they open next, kept in one place. The boot's reset
// clears them.
struct MenuFlags {
    // The versus menu's animations: the series' progress, the car's upgrade and the completed series
    // (VSMenu.animateProgress, animateUpgrade, animateGameComplete), and the last finished race (lastWinRaceIndex).
    static inline bool vsAnimateProgress = false;
    static inline bool vsAnimateUpgrade = false;
    static inline bool vsAnimateGameComplete = false;
    static inline std::int32_t vsLastWinRaceIndex = 0;
    // The career menu's completion animations (CareerMenu.animateSeasonCompleted, animateEventCompleted).
    static inline bool careerAnimateSeasonCompleted = false;
    static inline bool careerAnimateEventCompleted = false;
    // The reward sequence's spin widget keeps its tutorial narrator after the spins (RewardSpins.KEEP_PLAY_HOST).
    static inline bool rewardSpinsKeepPlayHost = false;

    static void Reset() {
        vsAnimateProgress = false;
        vsAnimateUpgrade = false;
        vsAnimateGameComplete = false;
        vsLastWinRaceIndex = 0;
        rewardSpinsKeepPlayHost = false;
        careerAnimateSeasonCompleted = false;
        careerAnimateEventCompleted = false;
    }
};

} // namespace Module::Core
