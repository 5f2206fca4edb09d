/*
 * Fills a finish panel with score, stars and result word as soon as it is created, then reveals it
 * on request. Creation finds the child objects, picks a layout from the current game mode and
 * writes the score, so Show only switches on what is ready. Show also asks the FinishMenu to
 * close, and that menu later calls Hide through the panel interface.
 */
#include "hud/finish/Drift_TimeTrial_FinishMenu.h"

#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "hud/finish/FinishMenu.h"
#include "hud/finish/FinishPanelHide.h"
#include "hud/finish/FinishParts.h"
#include "modes/GameMode.h"
#include "modes/IEventGameMode.h"
#include "modes/career/CareerGameMode.h"
#include "race/types/Drift.h"
#include "race/types/TimeTrial.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <algorithm>

namespace Module::UI {

namespace {

// The stars of the race type; 0 for any other.
int StarsOfRace() {
    // A dynamic_cast of a null pointer gives null, so a missing mode or race type falls through
    // both casts to 0.
    const Core::GameMode* mode = Core::GameMode::Current();
    const Core::GameType* type = mode != nullptr ? mode->CurrentGameType() : nullptr;
    if (const auto* drift = dynamic_cast<const Core::Drift*>(type)) {
        return drift->stars;
    }
    if (const auto* trial = dynamic_cast<const Core::TimeTrial*>(type)) {
        return trial->stars;
    }
    return 0;
}

} // namespace

void Drift_TimeTrial_FinishMenu::Deserialize(const engine::Json& data) {
    starsPath = engine::JsonValue(data, "starsParent", starsPath);
    finishPath = engine::JsonValue(data, "finish", finishPath);
    hiScorePath = engine::JsonValue(data, "hiScoreObj", hiScorePath);
    scorePath = engine::JsonValue(data, "score", scorePath);
    scoreCenteredPath = engine::JsonValue(data, "scoreCentered", scoreCenteredPath);
    resultPath = engine::JsonValue(data, "resultLabel", resultPath);
}

void Drift_TimeTrial_FinishMenu::OnCreate() {
    const engine::SceneObject& self = GetSceneObject();
    starsParent = PartObject(self, starsPath);
    finish = PartObject(self, finishPath);
    hiScoreObj = PartObject(self, hiScorePath);
    score = FindTemplatePart<UIOstrelLabel>(self, scorePath);
    scoreCentered = FindTemplatePart<UIOstrelLabel>(self, scoreCenteredPath);
    resultLabel = FindTemplatePart<UIOstrelLabel>(self, resultPath);
    // The stars are gathered before a layout is chosen, because ShowScoreWithStars counts them and
    // ShowCentredScore drops them with their parent.
    if (engine::SceneObject* parent = starsParent.Get()) {
        for (engine::Transform* star : parent->GetTransform().Children()) {
            stars.emplace_back(&star->GetSceneObject());
        }
    }
    const Core::GameMode* mode = Core::GameMode::Current();
    const char* result = "Ingame.Finish";
    // Career is tested before the event interface, so a mode that is both follows the career
    // rules. Only the last race of a career can end in the failed word; earlier races keep the
    // plain finish word.
    if (const auto* career = dynamic_cast<const Core::CareerGameMode*>(mode)) {
        ShowCentredScore();
        if (career->IsLastRace()) {
            result = career->IsWinner() ? "Ingame.EventCompleted" : "Ingame.EventFailed";
        }
    } else if (const auto* events = dynamic_cast<const Core::IEventGameMode*>(mode)) {
        ShowCentredScore();
        result = events->IsLastRace() ? "Ingame.EventCompleted" : "Ingame.Finish";
    } else {
        ShowScoreWithStars();
    }
    if (UIOstrelLabel* word = resultLabel.Get()) {
        word->SetText(result);
    }
}

void Drift_TimeTrial_FinishMenu::ShowCentredScore() {
    if (engine::SceneObject* parent = starsParent.Get()) {
        // The star objects hang under this parent, so its reference and the list of stars are
        // emptied along with it.
        engine::Destroy(parent);
        starsParent = nullptr;
    }
    stars.clear();
    SetShown(scoreCentered.Get(), true);
    SetShown(score.Get(), false);
    const Core::GameMode* mode = Core::GameMode::Current();
    if (UIOstrelLabel* label = scoreCentered.Get(); label != nullptr && mode != nullptr) {
        mode->ScoreToString(*label);
    }
}

void Drift_TimeTrial_FinishMenu::ShowScoreWithStars() {
    SetShown(scoreCentered.Get(), false);
    SetShown(score.Get(), true);
    const Core::GameMode* mode = Core::GameMode::Current();
    if (UIOstrelLabel* label = score.Get(); label != nullptr && mode != nullptr) {
        mode->ScoreToString(*label);
    }
    SetShown(starsParent.Get(), true);
    // The smaller count keeps the index inside the list: 5 stars with 3 children switches on 3,
    // while 2 stars switches on the first two and leaves the third as the template has it.
    const int shown = std::min(StarsOfRace(), static_cast<int>(stars.size()));
    for (int i = 0; i < shown; ++i) {
        SetShown(stars[static_cast<std::size_t>(i)].Get(), true);
    }
}

void Drift_TimeTrial_FinishMenu::Show() {
    SetShown(finish.Get(), true);
    const Core::GameMode* mode = Core::GameMode::Current();
    if (mode != nullptr && mode->IsHiScore()) {
        SetShown(hiScoreObj.Get(), true);
    }
    // The close can be asked for at once, because FinishMenu::Close only starts a delayed call and
    // the panel stays up in the meantime.
    if (FinishMenu* menu = FinishMenu::Instance()) {
        menu->Close();
    }
}

void Drift_TimeTrial_FinishMenu::Hide() {
    HideFinishPanel(GetSceneObject(), HideSeconds);
}

} // namespace Module::UI
