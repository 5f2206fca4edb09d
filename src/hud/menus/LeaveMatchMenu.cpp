/*
 * Runs the leave prompt from its countdown to one of two ends, ReturnToRace or OnLeaveClick. When
 * the counter ends, a prompt the player opened goes back to the race, and so does a
 * lost-connection prompt if the network is back. Otherwise CheckConnectionAsync asks the online
 * service again and leaves when it gets no good answer. isLeaving is set once and tested by the
 * paths that may come after it.
 */
#include "hud/menus/LeaveMatchMenu.h"

#include "engine/core/Json.h"
#include "engine/tasks/Awaiters.h"
#include "race/flow/GameManager.h"
#include "race/flow/RaceModeSeam.h"
#include "race/services/RaceOnlineServices.h"
#include "ui/services/OnlineServices.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UITimerCountDown.h"

namespace Module::UI {

namespace {

// Without a race mode the answer is no, so the prompt sets itself up as usual.
bool InTutorial() {
    return Core::RaceModeSeam::current != nullptr && Core::RaceModeSeam::current->IsTutorial();
}

} // namespace

void LeaveMatchMenu::Display(bool autoLeave) {
    // OnCreated picks the text and the countdown length from autoLeave, so the flag has to be in
    // place before it runs.
    Show(0.0f, [autoLeave] {
        if (LeaveMatchMenu* created = Instance()) {
            created->autoLeave = autoLeave;
        }
    });
}

void LeaveMatchMenu::Deserialize(const engine::Json& data) {
    TypedMenu::Deserialize(data);
    infoPath = engine::JsonValue(data, "info", infoPath);
    leavePath = engine::JsonValue(data, "leaveButton", leavePath);
    timerPath = engine::JsonValue(data, "timer", timerPath);
}

void LeaveMatchMenu::OnCreate() {
    const engine::SceneObject& self = GetSceneObject();
    info = FindTemplatePart<UIOstrelLabel>(self, infoPath);
    leaveButton = FindTemplatePart<UIOstrelButton>(self, leavePath);
    timer = FindTemplatePart<UITimerCountDown>(self, timerPath);
}

void LeaveMatchMenu::OnCreated() {
    // In the tutorial the prompt gets no text, no countdown and no leave listener.
    if (InTutorial()) {
        return;
    }
    if (UIOstrelLabel* text = info.Get()) {
        text->SetText(autoLeave ? "Ingame.ConnectionLost" : "Ingame.VSResume");
    }
    if (UITimerCountDown* count = timer.Get()) {
        // Five seconds for a lost connection, three for a prompt the player asked for.
        count->SetCountDownTimer(autoLeave ? LostConnectionSeconds : PlayerRequestSeconds,
                                 Callback<>(this, &LeaveMatchMenu::OnCounterEnd), true);
    }
    if (UIOstrelButton* leave = leaveButton.Get()) {
        leave->AddListener(Callback<>(this, &LeaveMatchMenu::OnLeaveClick));
    }
}

// The menu base's disable step runs too: it clears the tweening flag and reports the menu hidden.
void LeaveMatchMenu::OnDisable() {
    TypedMenu::OnDisable();
    if (UIOstrelButton* leave = leaveButton.Get()) {
        // The callback is built again from the same object and method, and must match the one
        // added in OnCreated to be found.
        leave->RemoveListener(Callback<>(this, &LeaveMatchMenu::OnLeaveClick));
    }
}

void LeaveMatchMenu::OnLeaveClick() {
    if (isLeaving) {
        return;
    }
    // Set before Close and AbortGame, so a second click or a counter ending meanwhile finds the
    // flag and returns.
    isLeaving = true;
    Close(true);
    Core::GameManager* manager = Core::GameManager::Self();
    // A race that is already in its finish phase is not aborted; the prompt just closes.
    if (manager != nullptr && manager->phase != Core::Phase::FINISH) {
        manager->AbortGame(false);
    }
}

void LeaveMatchMenu::OnCounterEnd() {
    if (UITimerCountDown* count = timer.Get()) {
        count->SetActive(false);
    }
    if (isLeaving) {
        return;
    }
    // autoLeave is tested first: a prompt the player opened returns to the race whatever the
    // network says.
    if (!autoLeave || Core::RaceOnlineServices::Current().IsOnline()) {
        ReturnToRace();
        return;
    }
    CheckConnectionAsync().Forget();
}

engine::Task<void> LeaveMatchMenu::CheckConnectionAsync() {
    // The menu can be destroyed while the task waits, so this reference is tested after a wait
    // before members are used again.
    const engine::Ref<LeaveMatchMenu> self = this;
    if (UIOstrelLabel* text = info.Get()) {
        text->SetText("Ingame.Connecting");
    }
    // The first good answer ends the loop; two bad ones in a row fall through to leaving.
    for (int check = 0; check < ConnectionChecks; ++check) {
        const bool online = co_await UiOnlineServices::Current().CheckStatusSilent(false);
        if (!self || self->isLeaving) {
            co_return;
        }
        if (online) {
            self->ReturnToRace();
            co_return;
        }
    }
    if (UIOstrelLabel* text = self->info.Get()) {
        text->SetText("Ingame.ConnectionLost2");
    }
    // Leaves the final text up for 1.5 s. Unscaled time is used, so a slowed or stopped game clock
    // does not stretch the wait.
    co_await engine::DelayMs(LeaveAfterFailedMs, engine::DelayType::Unscaled, self->Cts());
    if (self && !self->isLeaving) {
        // Leaving goes through the button's own handler, so the finish-phase test holds here too.
        self->OnLeaveClick();
    }
}

void LeaveMatchMenu::OnBackPressed() {
    // The back key cannot dismiss a lost-connection prompt, and does nothing once leaving has
    // begun.
    if (autoLeave || isLeaving) {
        return;
    }
    if (UITimerCountDown* count = timer.Get()) {
        count->SetActive(false);
    }
    ReturnToRace();
}

void LeaveMatchMenu::ReturnToRace() {
    Close(true);
    if (Core::GameManager* manager = Core::GameManager::Self()) {
        manager->CancelLeaveMatch();
    }
}

} // namespace Module::UI
