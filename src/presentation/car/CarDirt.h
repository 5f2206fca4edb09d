#pragma once

#include "engine/math/Color.h"

namespace engine {
class Random;
}

namespace Module::Cars {

// The dirt, wetness and dirt colour a car's body shows: where they start in the menu or at the race's start, the
// targets the race reaches, and the blend between them that follows the race's progress.
class CarDirt {
public:
    // Which row of the set-up tables a car takes.
    enum class Owner {
        // The player's car with a catalogue car behind it.
        Player,
        // The player's car placed without a catalogue car.
        PlayerWithoutCar,
        Rival,
        // Any car of the tutorial race (race set-up only).
        Tutorial,
        // The player's bonus car in the bonus game mode (race set-up only).
        BonusCarInBonusMode,
    };

    // The player's saved look of the car.
    struct Saved {
        float dirt = 0.0f;
        float wetness = 0.0f;
        engine::Color color{0.0f, 0.0f, 0.0f, 0.0f};
    };

    // What one blend step changed.
    struct Changes {
        bool dirt = false;
        bool wetness = false;
        bool color = false;
    };

    void MenuSetUp(Owner owner, const Saved& saved, const engine::Color& rivalColor, engine::Random& random);
    void RaceSetUp(Owner owner, const Saved& saved, bool wetTrack, const engine::Color& trackColor,
                   engine::Random& random);
    // One frame of the race: the blend's share moves toward 1.1 x progress as fast as the speed factor lets it, so a
    // car standing still keeps its look.
    Changes Blend(float speedFactor, float pathRate);
    bool AtTarget() const;

    float requiredDirtAmount = 0.0f;
    float requiredWetness = 0.0f;
    engine::Color requiredDirtColor{0.0f, 0.0f, 0.0f, 0.0f};
    float dirt = 0.0f;
    float wetness = 0.0f;
    engine::Color dirtColor{0.0f, 0.0f, 0.0f, 0.0f};
    float currentDirt = 0.0f;
    float currentWetness = 0.0f;
    engine::Color currentDirtColor{0.0f, 0.0f, 0.0f, 0.0f};
    float pathFactor = 0.0f;
};

} // namespace Module::Cars
