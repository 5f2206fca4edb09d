#pragma once

#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenRef.h"
#include "foundation/Callback.h"
#include "foundation/playerloop/PlayerLoopMono.h"
#include "foundation/playerloop/TickInterfaces.h"
#include "hud/ingame/IModeIngameUI.h"

#include <string>
#include <vector>

namespace Module::Core {
class Racer;
}

class UIOstrelLabel;

namespace Module::UI {

class UIOstrelButton;
class UIRival;

// What the panels of the lap races share: the lap counter, the player's position that pops when it changes, the
// leave-race button and the rivals' markers, whose name tags it places after the cars moved.
class LapRaceIngameMenu : public OstrelLib::PlayerLoop::PlayerLoopMono,
                          public OstrelLib::PlayerLoop::ILateUpdate,
                          public IModeIngameUI {
public:
    // The position pop: up and faded, then back, over two steps.
    static constexpr float PopScale = 1.5f;
    static constexpr float PopAlpha = 0.05f;
    static constexpr float PopSeconds = 0.15f;

    engine::Ref<UIOstrelButton> leaveMatchButton;
    engine::Ref<UIOstrelLabel> laps;
    engine::Ref<UIOstrelLabel> position;
    engine::Ref<Cars::CarController> car;
    std::vector<engine::Ref<UIRival>> RivalUIs;
    int rank = 0;

    void Initialize(Cars::CarController& bound) override;
    void OnUpdate(float deltaTime) override;
    void OnSlowUpdate(float deltaTime) override;
    void OnLateUpdate() override;
    // Writes the player's position.
    virtual void SetRank();
    void OnLeaveMatchClick();

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    // The racer counted a lap; a panel adds what it shows then.
    virtual void OnLapTriggered(Core::Racer* racer);
    virtual void ShowLapsToGo(const Core::Racer& racer);
    void ListenToLeaveButton();
    // Binds the markers to the race's rivals in race order; markers beyond them stay hidden.
    void BindRivals();
    void UpdateRivals(float deltaTime);
    void SlowUpdateRivals();
    void PopPosition();
    Core::Racer* PlayerRacer() const;

    std::string leavePath = "Leave";
    std::string lapsPath = "Laps";
    std::string positionPath = "Position";

private:
    engine::TweenRef posTween;
    int popSteps = 0;
    Callback<> leaveClick;
    Core::Racer* listenedRacer = nullptr;
};

} // namespace Module::UI
