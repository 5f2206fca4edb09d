/*
 * Runs the panel shared by lap-based races: the lap counter, the player's position and the rival
 * markers. OnCreate finds the widgets; Initialize then subscribes to the player's lap event and to
 * car recoveries, and pairs markers with rivals. On update, a change in the player's rank starts a
 * pop of the position label, and paired markers are refreshed; derived panels can replace the
 * handlers and reuse the helpers. OnDestroy undoes the subscriptions, using listenedRacer to tell
 * whether the current player racer is the one subscribed to.
 */
#include "hud/ingame/modes/LapRaceIngameMenu.h"

#include "cars/controller/CarController.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tweens.h"
#include "foundation/events/Callbacks.h"
#include "hud/controls/OptionalPart.h"
#include "hud/ingame/UIRival.h"
#include "modes/GameMode.h"
#include "race/flow/GameManager.h"
#include "race/racers/Racer.h"
#include "race/racers/RacerPlayer.h"
#include "race/racers/RacerRival.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"

namespace Module::UI {

void LapRaceIngameMenu::Deserialize(const engine::Json& data) {
    PlayerLoopMono::Deserialize(data);
    leavePath = engine::JsonValue(data, "leaveMatchButton", leavePath);
    lapsPath = engine::JsonValue(data, "laps", lapsPath);
    positionPath = engine::JsonValue(data, "position", positionPath);
}

void LapRaceIngameMenu::OnCreate() {
    PlayerLoopMono::OnCreate();
    const engine::SceneObject& self = GetSceneObject();
    leaveMatchButton = FindOptionalPart<UIOstrelButton>(self, leavePath);
    laps = FindOptionalPart<UIOstrelLabel>(self, lapsPath);
    position = FindOptionalPart<UIOstrelLabel>(self, positionPath);
}

Core::Racer* LapRaceIngameMenu::PlayerRacer() const {
    return Core::RacerPlayer::Existing();
}

void LapRaceIngameMenu::Initialize(Cars::CarController& bound) {
    car = &bound;
    if (Core::Racer* racer = PlayerRacer()) {
        racer->LapTriggerEvent.Add(this, &LapRaceIngameMenu::OnLapTriggered);
        listenedRacer = racer;
        if (UIOstrelLabel* counter = laps.Get()) {
            counter->SetSlashText(1, racer->targetLaps);
        }
    }
    Core::Callbacks::onAnyCarRecovering.Add(this, &LapRaceIngameMenu::SetRank);
    BindRivals();
}

void LapRaceIngameMenu::BindRivals() {
    for (UIRival* marker : GetSceneObject().FindAllInChildren<UIRival>(true)) {
        RivalUIs.emplace_back(marker);
        // Markers start switched off, and one left without a rival is skipped by the update loops.
        marker->GetSceneObject().SetActive(false);
    }
    const Core::GameMode* mode = Core::GameMode::Current();
    const std::vector<Core::Racer*>* racers = mode != nullptr ? mode->GetRacers() : nullptr;
    if (racers == nullptr) {
        return;
    }
    std::size_t next = 0;
    for (Core::Racer* racer : *racers) {
        auto* rival = dynamic_cast<Core::RacerRival*>(racer);
        // The cast drops null entries and racers that are not rivals. With six rivals and four
        // markers, the first four in list order are paired and the rest get none.
        if (rival == nullptr || next >= RivalUIs.size()) {
            continue;
        }
        if (UIRival* marker = RivalUIs[next++].Get()) {
            marker->Initialize(*rival);
        }
    }
}

void LapRaceIngameMenu::UpdateRivals(float deltaTime) {
    for (const engine::Ref<UIRival>& marker : RivalUIs) {
        if (UIRival* shown = marker.Get(); shown != nullptr && shown->rival != nullptr) {
            shown->OnUpdate(deltaTime);
        }
    }
}

void LapRaceIngameMenu::SlowUpdateRivals() {
    for (const engine::Ref<UIRival>& marker : RivalUIs) {
        if (UIRival* shown = marker.Get(); shown != nullptr && shown->rival != nullptr) {
            shown->OnSlowUpdate();
        }
    }
}

void LapRaceIngameMenu::OnLateUpdate() {
    for (const engine::Ref<UIRival>& marker : RivalUIs) {
        if (UIRival* shown = marker.Get(); shown != nullptr && shown->rival != nullptr) {
            shown->FollowTargetUpdate();
        }
    }
}

void LapRaceIngameMenu::ListenToLeaveButton() {
    if (UIOstrelButton* button = leaveMatchButton.Get()) {
        leaveClick.Add(this, &LapRaceIngameMenu::OnLeaveMatchClick);
        // leaveClick is a member so that OnDestroy can hand the same listener back to
        // RemoveListener.
        button->AddListener(leaveClick);
    }
}

void LapRaceIngameMenu::OnDestroy() {
    PlayerLoopMono::OnDestroy();
    // Auto-kill is off for the pop and its step callback captures this panel, so it has to be
    // ended here.
    if (engine::Tween* pop = posTween.Get()) {
        pop->Kill();
    }
    // Compares addresses without following listenedRacer, which may point to a racer that no
    // longer exists.
    if (Core::Racer* racer = PlayerRacer(); racer != nullptr && racer == listenedRacer) {
        racer->LapTriggerEvent.Remove(this, &LapRaceIngameMenu::OnLapTriggered);
    }
    if (UIOstrelButton* button = leaveMatchButton.Get()) {
        button->RemoveListener(leaveClick);
    }
    Core::Callbacks::onAnyCarRecovering.Remove(this, &LapRaceIngameMenu::SetRank);
}

void LapRaceIngameMenu::OnUpdate(float deltaTime) {
    PopPosition();
    UpdateRivals(deltaTime);
}

void LapRaceIngameMenu::OnSlowUpdate(float deltaTime) {
    (void)deltaTime;
    SlowUpdateRivals();
}

void LapRaceIngameMenu::OnLapTriggered(Core::Racer* racer) {
    if (racer != nullptr && racer->laps + 1 <= racer->targetLaps) {
        ShowLapsToGo(*racer);
    }
}

void LapRaceIngameMenu::ShowLapsToGo(const Core::Racer& racer) {
    if (UIOstrelLabel* counter = laps.Get()) {
        // The lap shown is one above laps: with laps 2 and targetLaps 5 the label gets 3 and 5.
        counter->SetSlashText(racer.laps + 1, racer.targetLaps);
    }
}

// Writes the racer's rank at once, without a pop. It leaves the rank member alone, so PopPosition
// still notices a change and plays its pop.
void LapRaceIngameMenu::SetRank() {
    const Core::Racer* racer = PlayerRacer();
    if (UIOstrelLabel* shown = position.Get(); shown != nullptr && racer != nullptr) {
        shown->SetTextRaw(racer->rank);
    }
}

void LapRaceIngameMenu::PopPosition() {
    const Core::Racer* racer = PlayerRacer();
    UIOstrelLabel* label = position.Get();
    if (racer == nullptr || label == nullptr || racer->rank == rank) {
        return;
    }
    rank = racer->rank;
    // Reset so that the first step of this run writes the rank, also when a change comes in
    // mid-pop and restarts it.
    popSteps = 0;
    if (engine::Tween* pop = posTween.Get()) {
        pop->Restart();
        return;
    }
    // The new position is written at the peak, so it grows back into view.
    const engine::Vector3 rest = label->GetTransform().LocalScale();
    // Two yoyo legs: t runs from 0 to 1, taking the label from rest to PopScale and PopAlpha, then
    // back. The first leg ends with step 1, where SetRank reads the rank afresh; step 2 writes
    // nothing. Auto-kill is off so that later changes can restart this tween, with the rest scale
    // captured here.
    posTween = engine::Tweens::To([] { return 0.0f; },
                                  [label, rest](float t) {
                                      label->GetTransform().SetLocalScale(rest * (1.0f + (PopScale - 1.0f) * t));
                                      label->SetAlpha(1.0f + (PopAlpha - 1.0f) * t);
                                  },
                                  1.0f, PopSeconds)
                   .SetEase(engine::Ease::InBack)
                   .SetLoops(2, engine::LoopType::Yoyo)
                   .OnStepComplete([this] {
                       if (++popSteps == 1) {
                           SetRank();
                       }
                   })
                   .SetAutoKill(false)
                   .SetTarget(*label);
}

void LapRaceIngameMenu::OnLeaveMatchClick() {
    if (Core::GameManager* manager = Core::GameManager::Self()) {
        manager->LeaveMatchClick(false);
    }
}

} // namespace Module::UI
