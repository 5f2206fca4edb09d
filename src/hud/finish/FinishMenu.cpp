/*
 * Hosts the finish panel of the current game mode and leads from the finished race to the menus or
 * the podium. Creation puts the mode's panel under the menu, ShowUI reveals it, and the panel, or
 * ShowUI when there is none, calls Close, which starts a delayed call. That call either hides the
 * panel and covers the screen before the menu load, or runs the podium coroutines. The panel and
 * the complete menu are each held as a raw interface pointer beside an object reference, and both
 * are tested before use.
 */
#include "hud/finish/FinishMenu.h"

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIRect.h"
#include "foundation/utils/DebugUtil.h"
#include "hud/finish/IModeCompleteMenu.h"
#include "hud/finish/IModeFinishUI.h"
#include "modes/GameMode.h"
#include "modes/IEventGameMode.h"
#include "race/flow/GameManager.h"
#include "ui/overlays/UITransition.h"

#include <exception>

namespace Module::UI {

namespace {

using Core::GameMode;

// Null both without a mode and with a mode that is not an event, since dynamic_cast passes null
// through.
Core::IEventGameMode* CurrentEventMode() {
    return dynamic_cast<Core::IEventGameMode*>(GameMode::Current());
}

} // namespace

engine::SceneObject& FinishMenu::CreateUnderRoot(const engine::Prefab& part) {
    engine::SceneObject& created = engine::Instantiate(part, Self);
    // Anchoring needs a UIRect on both the new object and the menu; lacking either, the object is
    // returned unanchored.
    if (auto* widget = created.GetComponent<engine::UIRect>(); widget != nullptr && Self != nullptr) {
        if (auto* root = Self->GetSceneObject().GetComponent<engine::UIRect>()) {
            widget->SetAnchor(root, 0.0f, 0.0f, 0.0f, 0.0f);
            widget->UpdateAnchors();
            widget->SetAnchorUpdate(engine::UIRect::AnchorUpdate::OnUpdate);
        }
    }
    return created;
}

void FinishMenu::OnCreated() {
    const GameMode* mode = GameMode::Current();
    if (mode == nullptr) {
        return;
    }
    if (const engine::Prefab* panel = mode->GetFinishMenu()) {
        engine::SceneObject& created = CreateUnderRoot(*panel);
        modeObject = &created;
        modeUI = created.GetComponent<IModeFinishUI>();
    }
    if (UITransition* transition = UITransition::Instance()) {
        transition->ShowLetterBoxes(LetterBoxSeconds);
    }
}

void FinishMenu::ShowUI(float delay) {
    // Set before the panel is shown, because a panel may call Close from inside its Show, and
    // Close adds its own wait to this value.
    closeDelay = delay;
    if (modeUI != nullptr && modeObject) {
        modeUI->Show();
        return;
    }
    // Without a panel the race would never leave its scene.
    engine::Log::Error("FinishMenu: the race type has no finish panel; the finish menu closes by itself");
    Close();
}

void FinishMenu::AllRacersFinished() {
    if (modeUI != nullptr && modeObject) {
        modeUI->AllRacersFinished();
    }
}

void FinishMenu::Close() {
    if (skipping) {
        return;
    }
    skipping = true;
    // A delay of 1.0 gives 1.0 + 2.5 = 3.5 seconds until the call; an event without a podium then
    // waits 0.5 more before the panel hides.
    closeDelay += CloseWait;
    engine::Tweens::DelayedCall(
        closeDelay,
        [this] {
            // A race already left (by the leave prompt or a menu load of its own) is not left a second time.
            const Core::GameManager* manager = Core::GameManager::Self();
            if (manager == nullptr || manager->phase != Core::Phase::FINISH) {
                return;
            }
            Core::IEventGameMode* eventMode = CurrentEventMode();
            if (eventMode == nullptr) {
                HideAndGoToMenu();
            } else if (eventMode->ShowPodium()) {
                ShowPodium().Forget();
            } else {
                engine::Tweens::DelayedCall(
                    EventCloseWait, [this] { HideAndGoToMenu(); }, true)
                    .SetTarget(*this);
            }
        },
        true)
        .SetTarget(*this);
}

void FinishMenu::HideAndGoToMenu() {
    if (modeUI != nullptr && modeObject) {
        modeUI->Hide();
    }
    UITransition* transition = UITransition::Instance();
    if (transition == nullptr) {
        GoToMenu();
        return;
    }
    transition->CoverLetterBoxes(
        [] {
            // The menu is looked up again when the callback runs, as it may be gone by then.
            if (FinishMenu* menu = Instance()) {
                menu->GoToMenu();
            }
        },
        CoverSeconds);
}

void FinishMenu::GoToMenu() {
    // The qualified name reaches the base class's close, which FinishMenu::Close hides; the
    // unqualified one takes no argument and only starts the delayed road.
    TypedMenu::Close(false);
    if (UITransition* transition = UITransition::Instance()) {
        transition->ShowRaw();
    }
    if (Core::GameManager* manager = Core::GameManager::Self()) {
        manager->ChangeGamePhase(Core::Phase::LOAD_MENU);
    }
}

engine::Task<void> FinishMenu::ShowPodium() {
    const engine::Ref<FinishMenu> self = this;
    const engine::CancellationToken token = Cts();
    co_await engine::DelayMs(PodiumStartMs, engine::DelayType::Scaled, token);
    if (self->modeUI != nullptr && self->modeObject) {
        self->modeUI->Hide();
    }
    co_await engine::DelayMs(PodiumHideMs, engine::DelayType::Scaled, token);
    try {
        co_await self->PodiumRoad();
    } catch (const engine::OperationCanceledException&) {
        // Cancellation is passed on as it is, and only other failures of the podium road are
        // logged.
        throw;
    } catch (const std::exception& error) {
        OstrelLib::Utils::DebugUtil::Error(error.what());
    }
}

engine::Task<void> FinishMenu::PodiumRoad() {
    const engine::Ref<FinishMenu> self = this;
    const engine::CancellationToken token = Cts();
    if (UITransition* transition = UITransition::Instance()) {
        transition->CoverLetterBoxes(nullptr, PodiumCoverSeconds);
    }
    // Counted from the start of ShowPodium, the waits put the phase change at 1000 + 200 + 600 =
    // 1800 ms, the opening at 2400 ms and Play at 4000 ms, all in scaled time.
    co_await engine::DelayMs(PodiumCoverMs, engine::DelayType::Scaled, token);
    if (Core::GameManager* manager = Core::GameManager::Self()) {
        manager->ChangeGamePhase(Core::Phase::PODIUM);
    }
    const GameMode* mode = GameMode::Current();
    if (const engine::Prefab* complete = mode != nullptr ? mode->GetCompleteMenuTemplate() : nullptr) {
        engine::SceneObject& created = self->CreateUnderRoot(*complete);
        self->completeObject = &created;
        self->completeMenu = created.GetComponent<IModeCompleteMenu>();
    }
    co_await engine::DelayMs(PodiumOpenMs, engine::DelayType::Scaled, token);
    if (UITransition* transition = UITransition::Instance()) {
        transition->OpenLetterBoxes(false, 1.0f, 0.0f);
    }
    if (self->completeMenu != nullptr && self->completeObject) {
        co_await engine::DelayMs(PodiumPlayMs, engine::DelayType::Scaled, token);
        // Tested again because the complete menu can be destroyed during the wait, which leaves
        // the raw pointer unchanged.
        if (self->completeMenu != nullptr && self->completeObject) {
            self->completeMenu->Play();
        }
    }
}

} // namespace Module::UI
