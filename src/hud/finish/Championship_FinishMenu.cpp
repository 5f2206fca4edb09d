/*
 * Fills and shows the panel at the end of a race from the current game mode. The parts are found
 * by path on creation, the score is written at start, and Show picks the result word, reveals the
 * panel and closes the general finish menu. A missing label or mode skips only the step that needs
 * it.
 */
#include "hud/finish/Championship_FinishMenu.h"

#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "hud/finish/FinishMenu.h"
#include "hud/finish/FinishPanelHide.h"
#include "hud/finish/FinishParts.h"
#include "modes/GameMode.h"
#include "modes/IEventGameMode.h"
#include "modes/career/CareerGameMode.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelLabel.h"

namespace Module::UI {

const char* Championship_FinishMenu::ResultKey() {
    const Core::GameMode* mode = Core::GameMode::Current();
    // Career is tested first, so a mode that is also an event mode still gets the win and lose
    // words. With no current mode both casts give null and the neutral word is returned.
    if (const auto* career = dynamic_cast<const Core::CareerGameMode*>(mode)) {
        const Core::RaceResult result = career->raceResult;
        // A draw is settled before the last race is considered, so it reads as a plain finish even
        // there. Otherwise a win in the last race completes the event, while a loss in an earlier
        // one is just a lost race.
        if (result == Core::RaceResult::Draw) {
            return "Ingame.Finish";
        }
        const bool won = result == Core::RaceResult::Win;
        if (career->IsLastRace()) {
            return won ? "Ingame.EventCompleted" : "Ingame.EventFailed";
        }
        return won ? "Ingame.WIN" : "Ingame.LOSE";
    }
    if (const auto* events = dynamic_cast<const Core::IEventGameMode*>(mode)) {
        // Event modes report no win or loss here, only whether the event is over.
        return events->IsLastRace() ? "Ingame.EventCompleted" : "Ingame.Finish";
    }
    return "Ingame.Finish";
}

void Championship_FinishMenu::Deserialize(const engine::Json& data) {
    allPath = engine::JsonValue(data, "all", allPath);
    finishPath = engine::JsonValue(data, "finish", finishPath);
    scorePath = engine::JsonValue(data, "score", scorePath);
    hiScorePath = engine::JsonValue(data, "hiScoreObj", hiScorePath);
}

void Championship_FinishMenu::OnCreate() {
    const engine::SceneObject& self = GetSceneObject();
    all = PartObject(self, allPath);
    finish = FindTemplatePart<UIOstrelLabel>(self, finishPath);
    score = FindTemplatePart<UIOstrelLabel>(self, scorePath);
    hiScoreObj = PartObject(self, hiScorePath);
}

void Championship_FinishMenu::OnStart() {
    const Core::GameMode* mode = Core::GameMode::Current();
    if (UIOstrelLabel* label = score.Get(); label != nullptr && mode != nullptr) {
        // The mode writes into the label itself. Show does not repeat this, so the text stays as
        // it was at start.
        mode->ScoreToString(*label);
    }
}

void Championship_FinishMenu::Show() {
    if (UIOstrelLabel* word = finish.Get()) {
        word->SetText(ResultKey());
    }
    SetShown(all.Get(), true);
    const Core::GameMode* mode = Core::GameMode::Current();
    // The badge is only ever switched on here, so the template has to start with it hidden.
    if (mode != nullptr && mode->IsHiScore()) {
        SetShown(hiScoreObj.Get(), true);
    }
    if (FinishMenu* menu = FinishMenu::Instance()) {
        menu->Close();
    }
}

void Championship_FinishMenu::Hide() {
    HideFinishPanel(GetSceneObject(), HideSeconds);
}

} // namespace Module::UI
