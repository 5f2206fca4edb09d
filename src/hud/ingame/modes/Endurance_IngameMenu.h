#pragma once

#include "hud/ingame/modes/LapRaceIngameMenu.h"

namespace Module::UI {

// The endurance race's panel: laps, the running lap time, the best lap and the player's position.
class Endurance_IngameMenu : public LapRaceIngameMenu {
public:
    static constexpr const char* TypeName = "Endurance_IngameMenu";

    engine::Ref<UIOstrelLabel> bestTime;
    engine::Ref<UIOstrelLabel> lapTime;

    void Initialize(Cars::CarController& bound) override;
    void OnSlowUpdate(float deltaTime) override;

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnLapTriggered(Core::Racer* racer) override;

private:
    std::string bestTimePath = "Best";
    std::string lapTimePath = "Time";
};

} // namespace Module::UI
