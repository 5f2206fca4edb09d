#pragma once

#include <vector>

namespace Module::Cars {
struct CarSpeedGroupSettings;
}

namespace Module::Chapters {
class ChapterVariant;
}

namespace Module::Core {

class Racer;

// What the race types' targets are computed for: the player car's speed profile and the race's required car level.
struct RaceTargets {
    // The player car's speed profile; the catalogue's default profile without a car or without one in its specs.
    static const Cars::CarSpeedGroupSettings& PlayerSpeedProfile();
    // The current mode's required car level; -1 without a mode.
    static int RequiredCarLevel();
    // Gives every racer with a car the track variant's joker penalty for the car's speed profile; the fallback
    // penalty without a variant.
    static void SetPenaltyTimes(const std::vector<Racer*>& racers, const Chapters::ChapterVariant* chapter);
};

} // namespace Module::Core
