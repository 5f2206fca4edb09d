#pragma once

#include <array>
#include <cstdint>

namespace Module::UI {

// The moment a sound hook plays.
enum class PlaySoundTrigger : std::int32_t {
    OnEnabled = 0,
    OnStart = 1,
    OnClick = 2,
    OnPress = 3,
    OnRelease = 4,
    // Only when code asks.
    Custom = 5,
    OnDisabled = 6,
    OnDestroyed = 7,
};

inline constexpr std::array<const char*, 8> PlaySoundTriggerNames = {
    "OnEnabled", "OnStart", "OnClick", "OnPress", "OnRelease", "Custom", "OnDisabled", "OnDestroyed"};

} // namespace Module::UI
