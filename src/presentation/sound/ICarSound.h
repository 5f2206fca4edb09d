#pragma once

namespace Module::Audio {

class PlayerCarSounds;

// A sound part under the player's sound set (tyres, chassis, chargers, gearbox, exhaust, a second engine voice):
// set up with its set, updated at the start of every update in which the set may sound, and told to remove its
// sources when the set stops sounding.
class ICarSound {
public:
    virtual ~ICarSound() = default;

    virtual void Initialize(PlayerCarSounds& res) = 0;
    // Applies the set's doppler level and spatial blend to the part's sources.
    virtual void SetDoppler() = 0;
    virtual void OnUpdate() = 0;
    virtual void DestroyAll(bool dontDestroyIfPlaying) = 0;
};

} // namespace Module::Audio
