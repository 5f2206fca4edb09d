#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class ParticleSystem;
class Transform;
} // namespace engine

namespace Module::Core {

// The winner's podium, shown after a race of the career or events modes when the finish asks for it: the player's
// car stands on it, with confetti for a win, until the screen closes and the game loads the menus.
// The car's place is the child named "Spawnpoint"; the confetti is the first particle system below the podium.
class Podium : public engine::Component {
public:
    static constexpr const char* TypeName = "Podium";
    static constexpr const char* SpawnpointName = "Spawnpoint";
    // Seconds of real time the confetti plays.
    static constexpr float ConfettiDuration = 6.0f;
    // Seconds the letter boxes take to close before the menus load.
    static constexpr float CoverDuration = 0.5f;
    // Seconds of real time from the start of the podium's camera sequence to its music.
    static constexpr float MusicDelay = 1.0f;

    engine::Ref<engine::ParticleSystem> confeti;
    engine::Ref<engine::Transform> spawnpoint;

    void Activate();
    void OnAnimComplete();

private:
    void FindParts();
    void PlayConfetti(bool play);
};

} // namespace Module::Core
