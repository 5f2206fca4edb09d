#pragma once

#include <cstdint>

namespace Module::Core {

enum class DriftTriggerAction : std::uint8_t { Start = 0, End = 1, Finish = 2 };

// What a drift segment of the track tells a car passing its start, end or finish.
struct DriftGate {
    DriftTriggerAction action = DriftTriggerAction::Start;
    // The handbrake side-slide effect inside the segment.
    float sideSkid = 0.0f;
    // The motor-torque factor inside the segment.
    float torqueMult = 1.0f;
};

} // namespace Module::Core
