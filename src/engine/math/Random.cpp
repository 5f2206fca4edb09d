#include "engine/math/Random.h"

#include "engine/math/MathFunctions.h"

#include <cmath>

namespace engine {

Random& Random::Shared() {
    static Random shared(DefaultSeed);
    return shared;
}

Random& Random::Simulation() {
    static Random simulation(DefaultSeed);
    return simulation;
}

Random& Random::Presentation() {
    static Random presentation(DefaultSeed ^ PresentationSalt);
    return presentation;
}

void Random::SeedSimulation(std::uint32_t seed) {
    Simulation().InitState(seed);
    Presentation().InitState(seed ^ PresentationSalt);
}

void Random::InitState(std::uint32_t seed) {
    // Spreads one 32-bit seed over the four state words (the Mersenne Twister's initialisation step), which
    // also keeps the state from ever being all zero.
    state_[0] = seed;
    for (int i = 1; i < 4; ++i) {
        state_[i] = state_[i - 1] * 1812433253u + 1u;
    }
}

std::uint32_t Random::NextUInt() {
    std::uint32_t t = state_[0] ^ (state_[0] << 11);
    state_[0] = state_[1];
    state_[1] = state_[2];
    state_[2] = state_[3];
    state_[3] = state_[3] ^ (state_[3] >> 19) ^ t ^ (t >> 8);
    return state_[3];
}

float Random::Value() {
    return static_cast<float>(NextUInt() & 0x7fffffu) / 8388607.0f;
}

float Random::Range(float min, float max) {
    // Clamped because the interpolation can round a hair past either end.
    return math::Clamp(math::LerpUnclamped(min, max, Value()), math::Min(min, max), math::Max(min, max));
}

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    // Unsigned arithmetic so that spans wider than INT_MAX do not overflow.
    std::uint32_t span = static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min);
    return static_cast<int>(static_cast<std::uint32_t>(min) + NextUInt() % span);
}

Vector2 Random::InsideUnitCircle() {
    // The square root spreads the points evenly over the area rather than bunching them at the centre.
    float angle = Range(0.0f, 2.0f * math::PI);
    float radius = std::sqrt(Value());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

Vector3 Random::InsideUnitSphere() {
    return OnUnitSphere() * std::cbrt(Value());
}

Vector3 Random::OnUnitSphere() {
    float z = Range(-1.0f, 1.0f);
    float angle = Range(0.0f, 2.0f * math::PI);
    float ring = std::sqrt(math::Max(0.0f, 1.0f - z * z));
    return {std::cos(angle) * ring, std::sin(angle) * ring, z};
}

} // namespace engine
