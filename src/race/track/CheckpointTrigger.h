#pragma once

#include "engine/core/Component.h"
#include "engine/physics/ITriggerListener.h"

namespace Module::Core {

// A checkpoint of a race, or its finish line when its object carries the tag "Finish". The player's car uses it up:
// its racer hears of it, and at the finish the game moves on to its finish phase.
// Data: {"index", "distance"}.
class CheckpointTrigger : public engine::Component, public engine::ITriggerListener {
public:
    static constexpr const char* TypeName = "CheckpointTrigger";

    // Position in the race's checkpoint list.
    int index = 0;
    // Track distance from the previous checkpoint, for the HUD's progress bar.
    int distance = 0;

    bool IsFinishPoint() const;

    void OnTriggerEnter(engine::Collider& other) override;
    void Deserialize(const engine::Json& data) override;
};

} // namespace Module::Core
