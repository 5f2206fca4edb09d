/*
 * Fills the time trial panel in two stages. OnCreate finds the labels and the running time trial
 * and writes the three star times once, as they are not refreshed later. After Initialize has
 * bound a car, the slow update keeps writing the player's lap time.
 */
#include "hud/ingame/modes/TimeTrial_IngameMenu.h"

#include "cars/controller/CarController.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "foundation/utils/DebugUtil.h"
#include "hud/controls/OptionalPart.h"
#include "modes/GameMode.h"
#include "race/racers/RacerPlayer.h"
#include "race/types/TimeTrial.h"
#include "ui/widgets/UIOstrelLabel.h"

namespace Module::UI {

void TimeTrial_IngameMenu::Deserialize(const engine::Json& data) {
    // Each path falls back to its present value, so absent keys keep the class defaults.
    threePath = engine::JsonValue(data, "bestTime3Stars", threePath);
    twoPath = engine::JsonValue(data, "bestTime2Stars", twoPath);
    onePath = engine::JsonValue(data, "bestTime1Star", onePath);
    lapTimePath = engine::JsonValue(data, "lapTime", lapTimePath);
}

void TimeTrial_IngameMenu::OnCreate() {
    const engine::SceneObject& self = GetSceneObject();
    bestTime3Stars = FindOptionalPart<UIOstrelLabel>(self, threePath);
    bestTime2Stars = FindOptionalPart<UIOstrelLabel>(self, twoPath);
    bestTime1Star = FindOptionalPart<UIOstrelLabel>(self, onePath);
    lapTime = FindOptionalPart<UIOstrelLabel>(self, lapTimePath);
    const Core::GameMode* game = Core::GameMode::Current();
    mode = game != nullptr ? game->AsTimeTrialGameType() : nullptr;
    if (mode == nullptr) {
        // The Turkish text says that the game mode is not time attack. The labels have been found
        // by now but stay unfilled.
        OstrelLib::Utils::DebugUtil::Log("Oyun modu time attack değil!");
        return;
    }
    if (UIOstrelLabel* time = lapTime.Get()) {
        time->ToEmptyLapTime();
    }
    // Each label is paired with its own time, so a label the template leaves out skips just that
    // entry.
    const std::pair<UIOstrelLabel*, float> targets[] = {{bestTime3Stars.Get(), mode->score3Stars},
                                                        {bestTime2Stars.Get(), mode->score2Stars},
                                                        {bestTime1Star.Get(), mode->score1Star}};
    for (const auto& [label, seconds] : targets) {
        if (label != nullptr) {
            label->ToLapTime(seconds);
        }
    }
}

void TimeTrial_IngameMenu::Initialize(Cars::CarController& bound) {
    // The car serves as a switch here: the slow update writes nothing until one is bound, and
    // takes the time itself from the player's racer.
    car = &bound;
}

void TimeTrial_IngameMenu::OnSlowUpdate(float deltaTime) {
    (void)deltaTime;
    const Core::RacerPlayer* racer = Core::RacerPlayer::Existing();
    if (UIOstrelLabel* time = lapTime.Get(); time != nullptr && car && racer != nullptr) {
        time->ToLapTime(racer->lapTimer);
    }
}

} // namespace Module::UI
