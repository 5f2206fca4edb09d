/*
 * Declares the time trial panel. It derives straight from Component and not from the lap-race
 * panel, so it has no lap counter, position or leave button to look after.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"
#include "hud/ingame/IModeIngameUI.h"

#include <string>

namespace Module::Core {
class TimeTrial;
}

class UIOstrelLabel;

namespace Module::UI {

// The time trial's panel: the running lap time against the three star times.
class TimeTrial_IngameMenu : public engine::Component, public IModeIngameUI {
public:
    static constexpr const char* TypeName = "TimeTrial_IngameMenu";

    engine::Ref<UIOstrelLabel> bestTime3Stars;
    engine::Ref<UIOstrelLabel> bestTime2Stars;
    engine::Ref<UIOstrelLabel> bestTime1Star;
    engine::Ref<UIOstrelLabel> lapTime;
    // Empty until Initialize; the lap time stays at its blank form up to then.
    engine::Ref<Cars::CarController> car;
    // Looked up in OnCreate and null when the current game is no time trial.
    Core::TimeTrial* mode = nullptr;

    void Initialize(Cars::CarController& bound) override;
    // Nothing is done per frame, as the lap time is rewritten in the slow update.
    void OnUpdate(float deltaTime) override { (void)deltaTime; }
    void OnSlowUpdate(float deltaTime) override;

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;

private:
    // Default child paths, which Deserialize replaces from the template's keys before OnCreate can
    // use them.
    std::string threePath = "Star3";
    std::string twoPath = "Star2";
    std::string onePath = "Star1";
    std::string lapTimePath = "Time";
};

} // namespace Module::UI
