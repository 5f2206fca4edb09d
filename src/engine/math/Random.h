#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace engine {

// A deterministic xorshift128 generator: the same seed gives the same sequence on every build and platform.
// Not for secrets (see engine/crypto for that).
class Random {
public:
    explicit Random(std::uint32_t seed) { InitState(seed); }

    // The generator game code shares by default. Single-threaded, like the rest of the game code; tests reseed it.
    // It starts from DefaultSeed, and again after the engine's shutdown.
    static Random& Shared();
    static constexpr std::uint32_t DefaultSeed = 0x5eed1234u;
    // The simulation's draws (how the rivals and the cars behave): seeded for each race, so a race repeats.
    static Random& Simulation();
    // Drawing and sound effects: a stream of their own, so effects never move the simulation's draws.
    static Random& Presentation();
    // Seeds the simulation's and the presentation's streams, for a race.
    static void SeedSimulation(std::uint32_t seed);

    void InitState(std::uint32_t seed);

    std::uint32_t NextUInt();
    // In [0, 1], both ends included.
    float Value();
    // In [min, max], both ends included.
    float Range(float min, float max);
    // In [min, max): max is excluded; min when max <= min.
    int Range(int min, int max);

    Vector2 InsideUnitCircle();
    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();

private:
    // Keeps the presentation's stream apart from the simulation's for the same seed.
    static constexpr std::uint32_t PresentationSalt = 0x9e3779b9u;
    std::uint32_t state_[4] = {};
};

} // namespace engine
