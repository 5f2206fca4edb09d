/*
 * Runs the versus race's finish sequence from the moment the panel is shown until it asks the
 * finish menu to close. OnCreate resolves the parts by the paths Deserialize stored, so the data
 * must be read first. Show sets the word and passes the rest to ResultWord::Move, whose callback
 * reveals the results and starts the closing delay.
 */
#include "hud/finish/VS_FinishMenu.h"

#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "hud/finish/FinishMenu.h"
#include "hud/finish/FinishPanelHide.h"
#include "hud/finish/FinishParts.h"
#include "hud/finish/ResultWord.h"
#include "modes/GameMode.h"
#include "modes/career/CareerGameMode.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelLabel.h"

namespace Module::UI {

void VS_FinishMenu::Deserialize(const engine::Json& data) {
    allPath = engine::JsonValue(data, "all", allPath);
    eliminatedPath = engine::JsonValue(data, "eliminatedRacers", eliminatedPath);
    resultPath = engine::JsonValue(data, "resultLabel", resultPath);
    resultsPath = engine::JsonValue(data, "results", resultsPath);
    resultPosPath = engine::JsonValue(data, "resultLabelPos", resultPosPath);
}

void VS_FinishMenu::OnCreate() {
    const engine::SceneObject& self = GetSceneObject();
    all = PartObject(self, allPath);
    eliminatedRacers = PartObject(self, eliminatedPath);
    resultLabel = FindTemplatePart<UIOstrelLabel>(self, resultPath);
    results = PartObject(self, resultsPath);
    resultLabelPos = self.GetTransform().Find(resultPosPath);
}

const char* VS_FinishMenu::ChooseResult() {
    Core::GameMode* mode = Core::GameMode::Current();
    // The tutorial returns before the eliminated list is touched, so that list keeps the state the
    // template gave it.
    if (mode != nullptr && mode->IsTutorial()) {
        return "Ingame.Finish";
    }
    const bool careerWin =
        dynamic_cast<Core::CareerGameMode*>(mode) != nullptr && mode->raceResult == Core::RaceResult::Win;
    SetShown(eliminatedRacers.Get(), careerWin);
    return ResultWord::TableResultKey();
}

void VS_FinishMenu::Show() {
    SetShown(all.Get(), true);
    const char* result = ChooseResult();
    UIOstrelLabel* word = resultLabel.Get();
    // Without a word there is no move and so no callback to close the menu later. Closing at once
    // keeps the finish sequence from stalling here.
    if (word == nullptr) {
        if (FinishMenu* menu = FinishMenu::Instance()) {
            menu->Close();
        }
        return;
    }
    word->SetText(result);
    const engine::Ref<engine::SceneObject> shownResults = results;
    const engine::Ref<VS_FinishMenu> self = this;
    // Move calls back 0.58 s after Show, and the close follows 1.5 s later, about 2.08 s in all.
    ResultWord::Move(*word, resultLabelPos.Get(), ResultWordScale, [shownResults, self] {
        SetShown(shownResults.Get(), true);
        // The closing delay is tied to the panel through SetTarget, so the panel must still exist
        // to start it.
        if (!self) {
            return;
        }
        engine::Tweens::DelayedCall(
            CloseAfterResults,
            [] {
                // The menu is looked up again when the delay ends, because it may have gone in the
                // meantime.
                if (FinishMenu* menu = FinishMenu::Instance()) {
                    menu->Close();
                }
            },
            true)
            .SetTarget(*self.Get());
    });
}

void VS_FinishMenu::Hide() {
    HideFinishPanel(GetSceneObject(), HideSeconds);
}

} // namespace Module::UI
