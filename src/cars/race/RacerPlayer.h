#pragma once

#include "cars/race/Racer.h"
#include "engine/core/StaticState.h"

namespace Module::Core {

// The player's racer. The race core's player racer derives from this, sets Current for the running race and gives
// the condition and damage rules their effect; here they do nothing.
class RacerPlayer : public Racer {
public:
    // The player's racer of the running race, or null.
    static inline RacerPlayer* Current = nullptr;
    static inline const bool currentResetRegistered = engine::StaticState::AddReset([] { Current = nullptr; });

    ~RacerPlayer() override;

    // Every frame of the player's racing car: the part conditions follow the race's progress and damage.
    virtual void UpdateCondition() {}
    virtual void Damage(bool front, float amount) {
        (void)front;
        (void)amount;
    }
    // Tyre wear from sliding.
    virtual void DamageWheels(float amount) { (void)amount; }
};

} // namespace Module::Core
