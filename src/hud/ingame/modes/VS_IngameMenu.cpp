/*
 * Fits the shared lap-race panel to a race of two. Initialize lets the base set itself up, then
 * uses the current game mode to decide on the rank-match badge and on whether the leave button is
 * hidden or listened to.
 */
#include "hud/ingame/modes/VS_IngameMenu.h"

#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "modes/GameMode.h"
#include "race/racers/Racer.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"

namespace Module::UI {

void VS_IngameMenu::Deserialize(const engine::Json& data) {
    LapRaceIngameMenu::Deserialize(data);
    rankMatchPath = engine::JsonValue(data, "rankMatch", rankMatchPath);
}

void VS_IngameMenu::OnCreate() {
    LapRaceIngameMenu::OnCreate();
    // An empty path skips the search and leaves rankMatch unset.
    if (engine::Transform* badge = rankMatchPath.empty() ? nullptr : GetTransform().Find(rankMatchPath)) {
        rankMatch = &badge->GetSceneObject();
    }
}

void VS_IngameMenu::Initialize(Cars::CarController& bound) {
    LapRaceIngameMenu::Initialize(bound);
    const Core::GameMode* mode = Core::GameMode::Current();
    SetShown(rankMatch.Get(), mode != nullptr && mode->IsRankMatch());
    // Without a mode the badge is hidden, and the leave button is neither hidden nor given a
    // listener.
    if (mode == nullptr) {
        return;
    }
    if (mode->IsTutorial()) {
        SetShown(leaveMatchButton.Get(), false);
    } else {
        ListenToLeaveButton();
    }
}

void VS_IngameMenu::SetRank() {
    const Core::Racer* racer = PlayerRacer();
    if (UIOstrelLabel* shown = position.Get(); shown != nullptr && racer != nullptr) {
        // Whatever is not rank 1 reads as "2", including a rank of 0 that has not been set yet.
        shown->SetTextRaw(racer->rank == 1 ? "1" : "2");
    }
}

} // namespace Module::UI
