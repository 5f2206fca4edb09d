/*
 * Shows the result word and a table of racers, keeps the table fresh while others still race, then
 * switches to the race statistics. Show binds row i to racer i and starts UpdateAsync, which
 * refreshes the rows once a second. The wait ends in MoveOn, reached from that loop or from
 * AllRacersFinished, and the closing flag keeps it from running twice. ShowRaceResults then waits,
 * shows the statistics where they apply and asks the FinishMenu to close.
 */
#include "hud/finish/FinishMenuResults.h"

#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIRect.h"
#include "hud/finish/FinishMenu.h"
#include "hud/finish/FinishPanelHide.h"
#include "hud/finish/FinishParts.h"
#include "hud/finish/FinishResultRow.h"
#include "hud/finish/ResultWord.h"
#include "modes/GameMode.h"
#include "modes/IEventGameMode.h"
#include "race/racers/Racer.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <exception>

namespace Module::UI {

void FinishMenuResults::Deserialize(const engine::Json& data) {
    // The present value of each path is passed as the fallback. OnCreate finds the children by
    // these paths, so they have to be read before it runs.
    allPath = engine::JsonValue(data, "all", allPath);
    autoTimePath = engine::JsonValue(data, "finishAutoTime", autoTimePath);
    resultLabelPath = engine::JsonValue(data, "resultLabel", resultLabelPath);
    resultLabelPosPath = engine::JsonValue(data, "resultLabelPos", resultLabelPosPath);
    ranksPath = engine::JsonValue(data, "ranks", ranksPath);
    raceResultsPath = engine::JsonValue(data, "raceResults", raceResultsPath);
}

void FinishMenuResults::OnCreate() {
    const engine::SceneObject& self = GetSceneObject();
    all = PartObject(self, allPath);
    finishAutoTime = FindTemplatePart<UIOstrelLabel>(self, autoTimePath);
    finishAutoTimeObj = PartObject(self, autoTimePath);
    resultLabel = FindTemplatePart<UIOstrelLabel>(self, resultLabelPath);
    engine::Transform* place = self.GetTransform().Find(resultLabelPosPath);
    resultLabelPos = place;
    ranks = PartObject(self, ranksPath);
    raceResults = PartObject(self, raceResultsPath);
    for (FinishResultRow* row : self.FindAllInChildren<FinishResultRow>(true)) {
        rows.emplace_back(row);
    }
    grid = self.FindInChildren<engine::UIGrid>(true);
}

void FinishMenuResults::Show() {
    SetShown(all.Get(), true);
    if (UIOstrelLabel* word = resultLabel.Get()) {
        word->GetSceneObject().SetActive(true);
        word->SetText(ResultWord::TableResultKey());
        // The callback keeps its own reference to the table instead of the panel, so it does not
        // depend on the panel still being there when it runs.
        const engine::Ref<engine::SceneObject> table = ranks;
        ResultWord::Move(*word, resultLabelPos.Get(), ResultWordScale, [table] { SetShown(table.Get(), true); });
    }
    std::vector<Core::Racer*>* list = Core::GameMode::Current() ? Core::GameMode::Current()->GetRacers() : nullptr;
    // With no racers there is no table to wait for: closing is set and the statistics step starts
    // at once, without UpdateAsync.
    if (list == nullptr || list->empty()) {
        closing = true;
        ShowRaceResults();
        return;
    }
    // The list is copied, so a later reorder of the mode's list does not change which racer a row
    // holds; a new order shows through the rank each row puts in its object name.
    racers = *list;
    finishedRaces = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        FinishResultRow* row = rows[i].Get();
        if (row == nullptr) {
            continue;
        }
        if (i < racers.size()) {
            row->Set(racers[i]);
            finishedRaces += racers[i]->FinishState() ? 1 : 0;
        } else {
            row->GetSceneObject().SetActive(false);
        }
    }
    UpdateAsync().Forget();
}

engine::Task<void> FinishMenuResults::UpdateAsync() {
    const engine::Ref<FinishMenuResults> self = this;
    const engine::CancellationToken token = GetCancellationTokenOnDestroy();
    int timePassed = 0;
    try {
        while (self && self->IsEnabled() && self->GetSceneObject().ActiveInHierarchy()) {
            self->finishedRaces = 0;
            for (const engine::Ref<FinishResultRow>& kept : self->rows) {
                FinishResultRow* row = kept.Get();
                if (row == nullptr) {
                    continue;
                }
                if (row->IsActive() && row->GetSceneObject().ActiveSelf() && row->racer->FinishState()) {
                    ++self->finishedRaces;
                }
                row->UpdateVals();
            }
            if (engine::UIGrid* table = self->grid.Get()) {
                table->Reposition();
            }
            co_await engine::Delay(1.0f, engine::DelayType::Scaled, token);
            // Counts passes of the one-second scaled wait, not measured time, so the countdown's
            // first value is AUTO_FINISH_TIME - 1.
            ++timePassed;
            engine::SceneObject* countdown = self->finishAutoTimeObj.Get();
            // After AllRacersFinished the loop keeps refreshing the rows, but it hides the
            // countdown and skips the check below, so MoveOn is not called again.
            if (self->closing) {
                if (countdown != nullptr && countdown->ActiveSelf()) {
                    countdown->SetActive(false);
                }
                continue;
            }
            SetShown(countdown, true);
            if (UIOstrelLabel* label = self->finishAutoTime.Get()) {
                label->ToStringTime(Core::GameMode::AUTO_FINISH_TIME - timePassed);
            }
            // finishedRaces was counted before the wait, so the last finish is acted on about a
            // second after its row first showed it.
            if (self->finishedRaces >= static_cast<int>(self->racers.size()) ||
                timePassed >= Core::GameMode::AUTO_FINISH_TIME) {
                self->MoveOn();
                co_return;
            }
        }
    } catch (const std::exception&) {
        // The table simply stops refreshing.
    }
}

void FinishMenuResults::MoveOn() {
    SetShown(finishAutoTimeObj.Get(), false);
    closing = true;
    ShowRaceResults();
}

void FinishMenuResults::AllRacersFinished() {
    if (!closing) {
        MoveOn();
    }
}

void FinishMenuResults::ShowRaceResults() {
    engine::Tweens::DelayedCall(
        RaceResultsDelay,
        [this] {
            auto* eventMode = dynamic_cast<Core::IEventGameMode*>(Core::GameMode::Current());
            // Once the whole event is complete the table stays and the statistics are left out,
            // but the menu is still asked to close.
            if (eventMode == nullptr || !eventMode->IsEventComplete()) {
                if (engine::SceneObject* table = ranks.Get()) {
                    engine::Tweens::PlayBackwards(engine::TweenSelector(static_cast<const void*>(table)));
                }
                SetShown(raceResults.Get(), true);
            }
            if (FinishMenu* menu = FinishMenu::Instance()) {
                menu->Close();
            }
        },
        true)
        .SetTarget(*this);
}

void FinishMenuResults::Hide() {
    HideFinishPanel(GetSceneObject(), HideSeconds);
}

} // namespace Module::UI
