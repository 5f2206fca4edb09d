#pragma once

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "race/track/ModeSceneObjects.h"

#include <vector>

namespace Module::Cars {
class CarController;
}

namespace Module::Core {

class DriftSegmentTrigger;

// The drift race type's scene-object group: a chain of gates opening and closing drift zones, then the finish gate.
// Only the next gate in order is visible and armed.
class DriftSegments : public ModeSceneObjects {
public:
    static constexpr const char* TypeName = "DriftSegments";
    // Seconds of real time from the finish gate to the finish.
    static constexpr float FinishDelay = 0.95f;
    static constexpr float FlashFrom = 0.6f;
    static constexpr float FlashDuration = 0.5f;

    static inline const engine::Color startColor{0.0f, 0.1f, 0.4f, 1.0f};
    static inline const engine::Color endColor{1.0f, 1.0f, 1.0f, 1.0f};

    // Index of the next gate to pass; -1 once the group is gone.
    static inline int current = 0;
    // Points target of the zone opened last, for the drift HUD.
    static inline int targetPts = 0;

    std::vector<DriftSegmentTrigger*> triggers;
    engine::Ref<Cars::CarController> car;

    void Activate() override;
    void OnTriggered(DriftSegmentTrigger& trigger);

protected:
    void OnDestroy() override;

private:
    Cars::CarController* PlayerCar();
};

} // namespace Module::Core
