#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/ITriggerListener.h"
#include "foundation/Callback.h"
#include "foundation/events/StaticEvent.h"

#include <array>
#include <cstdint>
#include <string>

namespace engine {
class MeshRenderer;
}

namespace Module::Cars {
class CarController;
}

namespace Module::Core {

class Racer;

// A point of a rallycross track's joker branch: its entry, its exit, and the decision points before it, where the
// player chooses, a rival is sent onto the branch in its forced lap, and the player's car on the autopilot in its
// first lap.
// Data: {"action" (name), "mesh" (the object holding the joker sign; "model_JokerLap" when not given)}.
class JokerTrigger : public engine::Component, public engine::ITriggerListener {
public:
    enum class JokerAction : std::int32_t { Enter = 0, Exit = 1, DetermineIn = 2, DetermineOut = 3 };
    static constexpr std::array<const char*, 4> JokerActionNames{"Enter", "Exit", "DetermineIn", "DetermineOut"};

    static constexpr const char* TypeName = "JokerTrigger";
    // How long a car sent onto the joker path has to start it before it is sent back.
    static constexpr float RivalJokerWindow = 15.0f;

    // Raised when the player passes a decision exit on the last lap without having driven the joker lap.
    static inline StaticEvent<Callback<>> OnPenalty;

    // The joker-lap sign, hidden once the player takes the branch.
    engine::Ref<engine::MeshRenderer> mesh;
    JokerAction action = JokerAction::Enter;

    void OnTriggerEnter(engine::Collider& other) override;
    void Deserialize(const engine::Json& data) override;

protected:
    void OnStart() override;

private:
    void Entered(Cars::CarController& car, Racer& racer);
    void DetermineIn(Cars::CarController& car, Racer& racer);
    void DetermineOut(Cars::CarController& car, Racer& racer);
    // A car not driven by the player is sent onto the joker path at a decision entry.
    static bool TakesJokerPathNow(const Cars::CarController& car, const Racer& racer);
    std::string meshObject = "model_JokerLap";
};

} // namespace Module::Core
