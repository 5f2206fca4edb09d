/*
 * Adds the player's running lap time and best lap to the lap race panel. Setup runs the base class
 * first; the slow update replaces the base version, so it refreshes the rival markers itself. Lap
 * events arrive through the base class's subscription, which dispatches to the override here.
 */
#include "hud/ingame/modes/Endurance_IngameMenu.h"

#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "hud/controls/OptionalPart.h"
#include "race/racers/Racer.h"
#include "ui/widgets/UIOstrelLabel.h"

namespace Module::UI {

void Endurance_IngameMenu::Deserialize(const engine::Json& data) {
    LapRaceIngameMenu::Deserialize(data);
    bestTimePath = engine::JsonValue(data, "bestTime", bestTimePath);
    lapTimePath = engine::JsonValue(data, "lapTime", lapTimePath);
}

void Endurance_IngameMenu::OnCreate() {
    LapRaceIngameMenu::OnCreate();
    bestTime = FindOptionalPart<UIOstrelLabel>(GetSceneObject(), bestTimePath);
    lapTime = FindOptionalPart<UIOstrelLabel>(GetSceneObject(), lapTimePath);
}

void Endurance_IngameMenu::Initialize(Cars::CarController& bound) {
    LapRaceIngameMenu::Initialize(bound);
    if (UIOstrelLabel* time = lapTime.Get()) {
        time->ToEmptyLapTime();
    }
    if (UIOstrelLabel* best = bestTime.Get()) {
        best->ToLapTime(0);
    }
    ListenToLeaveButton();
}

void Endurance_IngameMenu::OnSlowUpdate(float deltaTime) {
    (void)deltaTime;
    const Core::Racer* racer = PlayerRacer();
    if (UIOstrelLabel* time = lapTime.Get(); time != nullptr && racer != nullptr) {
        time->ToLapTime(racer->lapTimer);
    }
    SlowUpdateRivals();
}

// With targetLaps 5, laps 4 shows lap 5, while laps 5 gives 6 > 5 and leaves both labels as they
// were.
void Endurance_IngameMenu::OnLapTriggered(Core::Racer* racer) {
    if (racer == nullptr || racer->laps + 1 > racer->targetLaps) {
        return;
    }
    ShowLapsToGo(*racer);
    if (UIOstrelLabel* best = bestTime.Get()) {
        best->ToLapTime(racer->bestLapTime);
    }
}

} // namespace Module::UI
