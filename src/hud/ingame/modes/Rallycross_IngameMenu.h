#pragma once

#include "cars/race/CarRacer.h"
#include "engine/math/Color.h"
#include "hud/ingame/modes/LapRaceIngameMenu.h"

class UIOstrelSprite;

namespace Module::UI {

// The rallycross panel: laps, the race's total time, the player's position, the joker-lap indicator (black, blinking
// green on the joker path, green once driven, red while it is still due on the last lap) and the penalty notice.
class Rallycross_IngameMenu : public LapRaceIngameMenu {
public:
    static constexpr const char* TypeName = "Rallycross_IngameMenu";
    static constexpr float BlinkAlpha = 0.5f;
    static constexpr float BlinkSeconds = 0.3f;
    // Real seconds the penalty notice shows.
    static constexpr float PenaltySeconds = 2.0f;
    static inline const engine::Color Due{1.0f, 0.0f, 0.0f, 1.0f};
    static inline const engine::Color Idle{0.0f, 0.0f, 0.0f, 1.0f};

    engine::Ref<UIOstrelSprite> jokerLapState;
    engine::Ref<UIOstrelLabel> totalTime;
    engine::Ref<UIOstrelLabel> penaltySec;
    engine::Color jokerLapOk{0.056f, 0.92f, 0.0f, 1.0f};
    Core::CarRacer::JokerState lastJokerState = Core::CarRacer::JokerState::None;

    Rallycross_IngameMenu() { rank = -1; }

    void Initialize(Cars::CarController& bound) override;
    void OnSlowUpdate(float deltaTime) override;
    void OnPenalty();
    void OnJokerTriggered(Core::CarRacer::JokerState state, Core::Racer* racer);

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnLapTriggered(Core::Racer* racer) override;

private:
    void Indicate(const engine::Color& colour, bool blink);
    void ShowPenaltyNotice(bool shown);

    std::string jokerPath = "Joker";
    std::string totalTimePath = "Time";
    std::string penaltyPath = "Penalty/Seconds";
};

} // namespace Module::UI
