/*
 * Ties the car's drift, high-speed and turbo modules to the badges of the race HUD. A module's
 * start puts its badge at the front of activeEvents through AddEvent, while its end only closes
 * the badge; the row shrinks when RemoveEvent is called. eventsNum counts additions since the row
 * was last empty, so it can exceed the number of badges listed, and it drives the counter, the
 * sound and the backdrop's alpha. RepositionCombo takes the backdrop's width from the length of
 * the list instead.
 */
#include "cars/controller/CarController.h"
#include "cars/modules/DriftLevel.h"
#include "cars/modules/DriftModule.h"
#include "cars/modules/HiSpeedModule.h"
#include "cars/modules/TurboModule.h"
#include "engine/core/SceneObject.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UITweens.h"
#include "hud/ingame/IngameMenu.h"
#include "hud/ingame/UIEvent.h"
#include "modes/GameMode.h"
#include "ui/overlays/UITransition.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIOstrelSprite.h"

#include <algorithm>

// The combo badges of the race HUD: the row of badges on screen and its counter.
namespace Module::UI {

namespace {

constexpr float TurboFlashFrom = 1.0f;
constexpr float TurboFlashSeconds = 1.0f;
constexpr float BackdropAlphaFromTwo = 0.5f;

const char* LevelName(Cars::DriftLevel level) {
    switch (level) {
    case Cars::DriftLevel::PERFECT:
        return "PERFECT";
    case Cars::DriftLevel::EXCELLENT:
        return "EXCELLENT";
    case Cars::DriftLevel::OUTSTANDING:
        return "OUTSTANDING";
    default:
        return "";
    }
}

} // namespace

// With no current mode the drift counts as standard; a mode that reports otherwise leaves the
// drift badge uninitialised and its handlers unregistered. The turbo badge also needs turboButton,
// so the button has to be set before this runs.
void IngameMenu::BindBadges() {
    Cars::CarController* bound = car.Get();
    if (bound == nullptr) {
        return;
    }
    const Core::GameMode* mode = Core::GameMode::Current();
    const bool standardDrift = mode == nullptr || mode->DriftModuleIsStandart();
    if (UIEvent* badge = driftEvent.Get(); badge != nullptr && bound->drift && standardDrift) {
        badge->Initialize(*bound->drift);
        bound->drift->AddOnStart(this, &IngameMenu::OnDriftStart);
        bound->drift->AddOnEnd(this, &IngameMenu::OnDriftEnd);
    }
    if (UIEvent* badge = hiSpeedEvent.Get(); badge != nullptr && bound->hiSpeed) {
        badge->Initialize(*bound->hiSpeed);
        bound->hiSpeed->AddOnHiSpeedChanged(this, &IngameMenu::OnHiSpeedStateChanged);
    }
    if (UIEvent* badge = turboEvent.Get(); badge != nullptr && turboButton && bound->turbo) {
        badge->Initialize(*bound->turbo);
    }
}

// Works on the car it is handed and does not read the car member. The removals do not check
// whether BindBadges registered the handlers.
void IngameMenu::UnbindModules(Cars::CarController& bound) {
    if (bound.drift) {
        bound.drift->RemoveOnStart(this, &IngameMenu::OnDriftStart);
        bound.drift->RemoveOnEnd(this, &IngameMenu::OnDriftEnd);
    }
    if (bound.turbo) {
        bound.turbo->RemoveOnStateChange(this, &IngameMenu::OnTurboStateChanged);
    }
    if (bound.hiSpeed) {
        bound.hiSpeed->RemoveOnHiSpeedChanged(this, &IngameMenu::OnHiSpeedStateChanged);
    }
}

void IngameMenu::AddEvent(UIEvent& ev) {
    // A badge already in the row is shown again, but neither listed twice nor counted again.
    if (std::find(activeEvents.begin(), activeEvents.end(), &ev) == activeEvents.end()) {
        activeEvents.push_front(&ev);
        ++eventsNum;
        ShowComboUIAsync().Forget();
    }
    ev.Show();
    RepositionCombo();
}

void IngameMenu::RemoveEvent(UIEvent& combo) {
    activeEvents.remove(&combo);
    // The count restarts only with an empty row: after drift and turbo, losing drift and gaining
    // it again makes eventsNum 3 with two badges listed.
    if (activeEvents.empty()) {
        eventsNum = 0;
        HideComboUI();
    }
    RepositionCombo();
}

void IngameMenu::RepositionCombo() {
    UIOstrelSprite* backdrop = comboGradientBg.Get();
    if (backdrop != nullptr && activeEvents.empty()) {
        backdrop->GetSceneObject().SetActive(false);
    } else if (backdrop != nullptr) {
        backdrop->SetAlpha(eventsNum < 2 ? 0.0f : BackdropAlphaFromTwo);
        backdrop->GetSceneObject().SetActive(true);
        // The list is not empty in this branch, so the subtraction cannot wrap. Two badges give
        // index 1 and a width of 760; a fourth would leave the width as it was.
        const std::size_t index = activeEvents.size() - 1;
        if (index < gradientBgSizes.size()) {
            const engine::Vector2 size(static_cast<float>(gradientBgSizes[index]),
                                       static_cast<float>(backdrop->Height()));
            engine::UITweens::Size(*backdrop, size, ComboWidthSeconds);
        }
    }
    if (engine::UIGrid* grid = comboGrid.Get()) {
        grid->Reposition();
    }
}

void IngameMenu::HideComboUI() {
    if (engine::SceneObject* panel = comboUI.Get()) {
        engine::Tweens::PlayBackwards(*panel);
    }
}

engine::Task<void> IngameMenu::ShowComboUIAsync() {
    // lastEventNum is not cleared with the row. The first badge of a new row sets it back to 1, so
    // the second one passes this test even if the previous row also ended at 2.
    if (eventsNum == lastEventNum) {
        co_return;
    }
    lastEventNum = eventsNum;
    if (eventsNum < 2) {
        co_return;
    }
    const engine::Ref<IngameMenu> self = this;
    // eventsNum is read again after this wait, so a badge added meanwhile is in the number shown.
    // self tells whether the menu still exists by then.
    co_await engine::NextFrame(GetCancellationTokenOnDestroy());
    if (!self) {
        co_return;
    }
    if (UIOstrelLabel* label = comboNumLabel.Get()) {
        label->SetTextRaw(eventsNum);
    }
    (eventsNum >= MAX_COMBO_NUM ? comboMaxSound : comboSound).Play();
    if (engine::SceneObject* panel = comboUI.Get()) {
        // Ends a tween still on the panel, such as the backward one from HideComboUI, before the
        // show starts.
        engine::Tweens::Kill(*panel);
        engine::TweenAnimation::PlayOn(*panel);
    }
}

void IngameMenu::OnDriftStart() {
    if (UIEvent* badge = driftEvent.Get()) {
        AddEvent(*badge);
    }
}

void IngameMenu::OnDriftEnd(Cars::DriftLevel level) {
    if (UIEvent* badge = driftEvent.Get()) {
        badge->Close(LevelName(level));
    }
}

void IngameMenu::OnHiSpeedStateChanged(bool state) {
    UIEvent* badge = hiSpeedEvent.Get();
    if (badge == nullptr) {
        return;
    }
    if (state) {
        AddEvent(*badge);
    } else {
        badge->Close();
    }
}

void IngameMenu::OnTurboStateChanged(bool state) {
    UIEvent* badge = turboEvent.Get();
    if (badge == nullptr) {
        return;
    }
    if (!state) {
        badge->Close();
        return;
    }
    AddEvent(*badge);
    UITransition* transition = UITransition::Instance();
    if (car && car->turbo && transition != nullptr) {
        transition->IngameFlash(TurboFlashFrom, TurboFlashSeconds);
    }
}

} // namespace Module::UI
