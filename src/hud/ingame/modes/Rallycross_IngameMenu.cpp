/*
 * Keeps the rallycross panel in step with the race on top of the shared lap-race panel. Initialize
 * subscribes to the static penalty event and to the player racer's own joker event, and OnDestroy
 * takes both handlers off again. Lap, joker and penalty events all end in Indicate, which repaints
 * one sprite, while the slow update rewrites the running total. Parts are looked up as optional,
 * so they are tested before use.
 */
#include "hud/ingame/modes/Rallycross_IngameMenu.h"

#include "cars/catalogue/Car.h"
#include "cars/controller/CarController.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UITweens.h"
#include "hud/controls/OptionalPart.h"
#include "modes/GameMode.h"
#include "race/flow/ChapterVariant.h"
#include "race/racers/Racer.h"
#include "race/track/JokerTrigger.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIOstrelSprite.h"

namespace Module::UI {

using JokerState = Core::CarRacer::JokerState;

void Rallycross_IngameMenu::Deserialize(const engine::Json& data) {
    LapRaceIngameMenu::Deserialize(data);
    // The present path is passed as the fallback, so a template without the key keeps the default
    // from the class.
    jokerPath = engine::JsonValue(data, "jokerLapState", jokerPath);
    totalTimePath = engine::JsonValue(data, "totalTime", totalTimePath);
    penaltyPath = engine::JsonValue(data, "penaltySec", penaltyPath);
}

void Rallycross_IngameMenu::OnCreate() {
    LapRaceIngameMenu::OnCreate();
    const engine::SceneObject& self = GetSceneObject();
    jokerLapState = FindOptionalPart<UIOstrelSprite>(self, jokerPath);
    totalTime = FindOptionalPart<UIOstrelLabel>(self, totalTimePath);
    penaltySec = FindOptionalPart<UIOstrelLabel>(self, penaltyPath);
}

void Rallycross_IngameMenu::Initialize(Cars::CarController& bound) {
    Core::JokerTrigger::OnPenalty.Add(this, &Rallycross_IngameMenu::OnPenalty);
    // The sprite's own colour is saved as the "driven" colour before the sprite is painted Idle.
    // In the other order jokerLapOk would become black and a completed joker lap would look like
    // one not yet begun.
    if (UIOstrelSprite* indicator = jokerLapState.Get()) {
        jokerLapOk = indicator->GetColor();
        indicator->SetColor(Idle);
    }
    LapRaceIngameMenu::Initialize(bound);
    if (UIOstrelLabel* time = totalTime.Get()) {
        time->ToEmptyLapTime();
    }
    ListenToLeaveButton();
    if (Core::Racer* racer = PlayerRacer()) {
        racer->JokerTriggerEvent.Add(this, &Rallycross_IngameMenu::OnJokerTriggered);
    }
    ShowPenaltyNotice(false);
}

void Rallycross_IngameMenu::OnDestroy() {
    LapRaceIngameMenu::OnDestroy();
    if (Core::Racer* racer = PlayerRacer()) {
        racer->JokerTriggerEvent.Remove(this, &Rallycross_IngameMenu::OnJokerTriggered);
    }
    // OnPenalty is static and outlives the panel, so a handler left here would point at a
    // destroyed object.
    Core::JokerTrigger::OnPenalty.Remove(this, &Rallycross_IngameMenu::OnPenalty);
}

void Rallycross_IngameMenu::OnSlowUpdate(float deltaTime) {
    (void)deltaTime;
    const Core::Racer* racer = PlayerRacer();
    if (UIOstrelLabel* time = totalTime.Get(); time != nullptr && racer != nullptr) {
        // The running lap is added to the stored total: 80 s in totalTime and 12.5 s in lapTimer
        // show as 92.5 s.
        time->ToLapTime(racer->lapTimer + racer->totalTime);
    }
    SlowUpdateRivals();
}

void Rallycross_IngameMenu::Indicate(const engine::Color& colour, bool blink) {
    UIOstrelSprite* indicator = jokerLapState.Get();
    if (indicator == nullptr) {
        return;
    }
    // An earlier blink loops without end, so it has to be killed first or it would go on changing
    // the alpha of the new colour.
    engine::Tweens::Kill(*indicator);
    indicator->SetColor(colour);
    if (blink) {
        // With Restart each pass jumps back to the starting alpha: for Due that is 1 to 0.5 in 0.3
        // s, then 1 again.
        engine::UITweens::Alpha(*indicator, BlinkAlpha, BlinkSeconds).SetLoops(-1, engine::LoopType::Restart);
    }
}

void Rallycross_IngameMenu::OnLapTriggered(Core::Racer* racer) {
    // With targetLaps 3, laps 2 passes and counts as the last lap below, while laps 3 gives 4 > 3
    // and returns.
    if (racer == nullptr || racer->laps + 1 > racer->targetLaps) {
        return;
    }
    ShowLapsToGo(*racer);
    if (racer->laps + 1 == racer->targetLaps && racer->jokerState != JokerState::Complete) {
        Indicate(Due, true);
    }
}

void Rallycross_IngameMenu::OnJokerTriggered(JokerState state, Core::Racer* racer) {
    // A repeat of the last state is dropped, so a blink in progress is not restarted. Since
    // lastJokerState starts as None, a first None is dropped too.
    if (state == lastJokerState || racer == nullptr) {
        return;
    }
    lastJokerState = state;
    switch (racer->jokerState) {
    case JokerState::Complete:
        Indicate(jokerLapOk, false);
        return;
    case JokerState::Enter:
        Indicate(jokerLapOk, true);
        return;
    default:
        break;
    }
    if (racer->laps == racer->targetLaps) {
        Indicate(Due, false);
    } else if (state != JokerState::Determine) {
        // Determine is left out, so the indicator keeps the colour it had.
        Indicate(Idle, false);
    }
}

void Rallycross_IngameMenu::ShowPenaltyNotice(bool shown) {
    if (UIOstrelLabel* label = penaltySec.Get()) {
        // The label's parent is switched, so whatever sits beside the number appears and
        // disappears with it.
        if (engine::Transform* notice = label->GetTransform().Parent()) {
            notice->GetSceneObject().SetActive(shown);
        }
    }
}

void Rallycross_IngameMenu::OnPenalty() {
    // The indicator turns red even when no seconds can be worked out and the notice stays hidden.
    Indicate(Due, false);
    const Core::GameMode* mode = Core::GameMode::Current();
    const Chapters::ChapterVariant* variant = mode != nullptr ? mode->chapter() : nullptr;
    const Cars::Car* data = car ? car->Data : nullptr;
    const int seconds =
        variant != nullptr && data != nullptr ? variant->GetPenaltyTime(data->GetSpeedProfileType()) : 0;
    UIOstrelLabel* label = penaltySec.Get();
    if (seconds <= 0 || label == nullptr) {
        return;
    }
    label->ToWatchTime(seconds);
    ShowPenaltyNotice(true);
    // The panel may be gone when the delay ends, so the call holds a reference that it tests
    // instead of a bare pointer.
    const engine::Ref<Rallycross_IngameMenu> self = this;
    engine::Tweens::DelayedCall(PenaltySeconds, [self] {
        if (Rallycross_IngameMenu* panel = self.Get()) {
            panel->ShowPenaltyNotice(false);
        }
    }).SetTarget(*this);
}

} // namespace Module::UI
