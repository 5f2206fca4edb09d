/*
 * Turns child paths from template data into label and sprite references, then writes the race
 * totals into them once. Deserialize has to run before OnCreate, because OnCreate looks the parts
 * up by the paths stored there, and the first OnEnable triggers Fill. Fill reads the current game
 * mode for which statistics count and the player's racer for the figures, so both must hold their
 * final values when the panel is first enabled.
 */
#include "hud/finish/RaceResults.h"

#include "cars/controller/CarController.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UIGrid.h"
#include "modes/GameMode.h"
#include "race/racers/RacerPlayer.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIOstrelSprite.h"

namespace Module::UI {

namespace {

// A statistic's row is the label's parent.
void ShowRow(UIOstrelLabel* label, bool shown) {
    // The row is switched rather than the label, so the caption and backdrop beside the value go
    // with it. A missing label, or one without a parent, leaves nothing to switch.
    engine::Transform* row = label != nullptr ? label->GetTransform().Parent() : nullptr;
    if (row != nullptr) {
        row->GetSceneObject().SetActive(shown);
    }
}

} // namespace

void RaceResults::Deserialize(const engine::Json& data) {
    driftPath = engine::JsonValue(data, "drift", driftPath);
    hiSpeedPath = engine::JsonValue(data, "hiSpeed", hiSpeedPath);
    turboPath = engine::JsonValue(data, "turbo", turboPath);
    xpPath = engine::JsonValue(data, "xp", xpPath);
    driftBgPath = engine::JsonValue(data, "driftBg", driftBgPath);
    hiSpeedBgPath = engine::JsonValue(data, "hiSpeedBg", hiSpeedBgPath);
    turboBgPath = engine::JsonValue(data, "turboBg", turboBgPath);
}

void RaceResults::OnCreate() {
    const engine::SceneObject& self = GetSceneObject();
    drift = FindTemplatePart<UIOstrelLabel>(self, driftPath);
    hiSpeed = FindTemplatePart<UIOstrelLabel>(self, hiSpeedPath);
    turbo = FindTemplatePart<UIOstrelLabel>(self, turboPath);
    xp = FindTemplatePart<UIOstrelLabel>(self, xpPath);
    driftBg = FindTemplatePart<UIOstrelSprite>(self, driftBgPath);
    hiSpeedBg = FindTemplatePart<UIOstrelSprite>(self, hiSpeedBgPath);
    turboBg = FindTemplatePart<UIOstrelSprite>(self, turboBgPath);
}

void RaceResults::OnEnable() {
    // The flag is set before Fill runs, so hiding and showing the panel again keeps the figures of
    // the first showing.
    if (!filled) {
        filled = true;
        Fill();
    }
}

void RaceResults::Fill() {
    const Core::GameMode* mode = Core::GameMode::Current();
    const Core::RacerPlayer* player = Core::RacerPlayer::Existing();
    // Without a mode or a player the rows and texts stay as the template made them.
    if (mode == nullptr || player == nullptr) {
        return;
    }
    const bool drifts = mode->DriftModuleEnabled();
    ShowRow(drift.Get(), drifts);
    if (UIOstrelLabel* label = drift.Get(); label != nullptr && drifts) {
        label->ToPts(player->totalDriftPoints);
    }
    const bool hiSpeeds = mode->HiSpeedModuleEnabled();
    ShowRow(hiSpeed.Get(), hiSpeeds);
    if (UIOstrelLabel* label = hiSpeed.Get(); label != nullptr && hiSpeeds) {
        label->ToStopWatchTimeWithUnit(player->totalHiSpeedTime);
    }
    const Cars::CarController* car = player->controller.Get();
    // Turbo needs a module on the car as well as the mode's consent, while drift and high speed
    // follow the mode alone.
    const bool turbos = car != nullptr && car->turbo != nullptr && mode->TurboModuleEnabled();
    ShowRow(turbo.Get(), turbos);
    if (UIOstrelLabel* label = turbo.Get(); label != nullptr && turbos) {
        label->ToMeterLength(player->totalTurboDistance);
    }
    if (UIOstrelLabel* label = xp.Get()) {
        label->ToXP(mode->totalGainedXP, false, true);
    }
    // Comes last because the rows switched above change what the grid has to lay out.
    if (engine::UIGrid* grid = GetSceneObject().FindInChildren<engine::UIGrid>(true)) {
        grid->Reposition();
    }
}

} // namespace Module::UI
