/*
 * Moves the game between its scenes: into a race, back to the menus, and through a full relaunch
 * from the boot scene. Each path is a coroutine that covers the screen, waits for the scene,
 * tidies up and then changes the phase, which is what brings up the next menus or race. A race
 * that fails to load falls through to the menu path as an abort, where the charged fuel is given
 * back. Because scenes and managers can vanish during a wait, the manager is fetched again through
 * a reference or Self() at many of the resumption points.
 */
#include "data/PlayerDB.h"
#include "data/records/PlayerInventoryData.h"
#include "data/services/StoreServices.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SleepTimeout.h"
#include "engine/resources/Resources.h"
#include "engine/tasks/Awaiters.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "race/flow/ChapterVariant.h"
#include "race/flow/GameManager.h"
#include "race/flow/RaceEventModeSeam.h"
#include "race/flow/RaceModeSeam.h"
#include "race/racers/RacerPlayer.h"
#include "race/services/RacePresentationServices.h"
#include "ui/menus/IngameAssets.h"
#include "ui/overlays/LoadingCover.h"
#include "ui/overlays/LoadingScreen.h"
#include "ui/overlays/Notify.h"
#include "ui/overlays/UITransition.h"
#include "ui/services/StoreServices.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <exception>
#include <stdexcept>
#include <utility>

namespace Module::Core {

namespace {

constexpr float EventModeLoadWait = 5.0f;
constexpr float OtherModeLoadWait = 3.0f;
constexpr float LevelFadeSeconds = 0.45f;
// Slightly longer than the fade of 0.45, so the fade has finished before the code behind the wait
// goes on.
constexpr float LevelFadeWait = 0.455f;
constexpr int MenuSleepTimeout = 180;
constexpr float MenuFadeSeconds = 0.3f;
constexpr float RefundWait = 1.9f;
constexpr float RefundNoticeSeconds = 2.2f;
constexpr float RelaunchWait = 1.0f;
constexpr const char* RelaunchingKey = "Cover.Relaunching";

// Yields a frame at a time until the load is done or the owner's object stops being active.
engine::Task<void> WaitForLoad(engine::AsyncOperation operation, engine::Ref<GameManager> owner) {
    // Returning does not prove that the load finished: an inactive owner also ends the wait.
    // Callers have to look at the owner or the operation afterwards.
    while (!operation.IsDone()) {
        const GameManager* manager = owner.Get();
        if (manager == nullptr || !manager->GetSceneObject().ActiveInHierarchy()) {
            co_return;
        }
        co_await engine::NextFrame();
    }
}

bool OwnerActive(const engine::Ref<GameManager>& owner) {
    const GameManager* manager = owner.Get();
    return manager != nullptr && manager->GetSceneObject().ActiveInHierarchy();
}

// The scene of the current mode's track variant; throws when there is none to load.
const Chapters::ChapterVariant& ChapterToLoad() {
    // Throwing, rather than returning null, sends a missing mode or scene down the same recovery
    // path as a failed load.
    if (RaceModeSeam::current == nullptr) {
        throw std::runtime_error("no game mode is current");
    }
    const Chapters::ChapterVariant* chapter = RaceModeSeam::current->chapter();
    if (chapter == nullptr || chapter->scene.empty()) {
        throw std::runtime_error("the current game mode has no track scene");
    }
    return *chapter;
}

} // namespace

// Loads the current mode's track and then enters nextPhase. With cover set, the old scene's
// content is torn down behind a transition and a loading screen; without it, the visible steps are
// left to the caller. Errors do not reach the caller but lead back to the menus.
engine::Task<void> GameManager::LoadLevelAsync(Phase nextPhase, bool cover) {
    const engine::Ref<GameManager> self = this;
    try {
        engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
        DestroyBg();
        UIOstrelLabel::ReleaseDynamicFont();
        if (cover) {
            Set3DCameraRenderingState(false, true);
            if (ICarPlatform* platform = CarPlatform()) {
                engine::Destroy(&platform->GetSceneObject());
            }
            // Held back until the transition has run it, so that the menus are not destroyed in
            // plain view. It may run after the manager has gone, hence the reference in place of
            // this.
            auto onOpaque = [self] {
                if (GameManager* manager = self.Get()) {
                    manager->DestroyAll();
                    UI::LoadingScreen::Show();
                }
            };
            if (UITransition* transition = UITransition::Instance()) {
                transition->LoadingTransaction(onOpaque);
            } else {
                onOpaque();
            }
        }
        // The cast gives null for a missing mode too, so that case takes the shorter wait and then
        // fails in ChapterToLoad.
        const bool eventMode = dynamic_cast<const RaceEventModeSeam*>(RaceModeSeam::current) != nullptr;
        co_await engine::Delay(eventMode ? EventModeLoadWait : OtherModeLoadWait);
        const Chapters::ChapterVariant& chapter = ChapterToLoad();
        const engine::AsyncOperation load = engine::SceneManager::LoadSceneAsync(chapter.scene);
        co_await WaitForLoad(load, self);
        // The owner went away during the load, so the level start is given up quietly, with no
        // phase change and no recovery.
        if (!OwnerActive(self)) {
            co_return;
        }
        if (!load.Succeeded()) {
            throw std::runtime_error("the scene \"" + chapter.scene + "\" did not load");
        }
        if (cover) {
            co_await engine::DelayFrame(2);
            if (UITransition* transition = UITransition::Instance()) {
                transition->Transition0_1(LevelFadeSeconds, 0.0f);
            }
            co_await engine::Delay(LevelFadeWait);
        }
        SetCurrentChapter(&chapter);
        OnQualityChanged();
        if (cover) {
            UI::LoadingScreen::Hide();
        }
        // Kills leftover tweens before the phase changes; done afterwards, it would also kill
        // those that the new phase has just started.
        engine::Tweens::KillAll();
        ChangeGamePhase(nextPhase);
        HandCameraPhase(nextPhase).Forget();
        engine::Resources::UnloadUnusedAssets();
    } catch (const engine::OperationCanceledException&) {
        // The game is shutting down.
    } catch (const std::exception& error) {
        if (GameManager* manager = self.Get()) {
            manager->RecoverFromFailedLevelLoad(error.what());
        }
    }
}

// Both overlays are hidden because either could otherwise stay on top of the menus. The aborted
// form of LoadMenuAsync is used so that no race rewards are opened.
void GameManager::RecoverFromFailedLevelLoad(const std::string& reason) {
    engine::Log::Error("GameManager: the race could not be loaded: {}; back to the menus", reason);
    UI::LoadingScreen::Hide();
    UI::LoadingCover::Hide();
    // The tutorial race charges no fuel; any other race gets back what it charged.
    refundFuelInAbort = RaceModeSeam::current != nullptr && !RaceModeSeam::current->IsTutorial();
    LoadMenuAsync(true).Forget();
}

engine::Task<void> GameManager::HandCameraPhase(Phase loadedPhase) {
    RacePresentationServices& presentation = RacePresentationServices::Current();
    // A camera that is already listening needs nothing from here. One that starts listening later
    // has missed the phase change, so it is told the phase once it is ready.
    if (presentation.GameCameraListening()) {
        co_return;
    }
    const engine::CancellationToken token = GetCancellationTokenOnDestroy();
    try {
        co_await engine::WaitUntil([] { return RacePresentationServices::Current().GameCameraListening(); }, token);
    } catch (const engine::OperationCanceledException&) {
        co_return;
    }
    RacePresentationServices::Current().GameCameraPhaseChanged(loadedPhase);
}

// Returns to the menu scene after a race. A finished race goes on to its rewards; an aborted one
// gets its refund, if due, and then the menu that matches its mode.
engine::Task<void> GameManager::LoadMenuAsync(bool aborted) {
    const engine::Ref<GameManager> self = this;
    try {
        engine::Screen::SetSleepTimeout(MenuSleepTimeout);
        UIOstrelLabel::ReleaseDynamicFont();
        // The race may have ended in the slow motion of the leave menu, which would otherwise
        // carry over into the menus.
        engine::Time::SetTimeScale(1.0f);
        if (UITransition* transition = UITransition::Instance()) {
            transition->ShowRaw();
        }
        const engine::AsyncOperation load = engine::SceneManager::LoadSceneAsync(MenuSceneIndex);
        co_await WaitForLoad(load, self);
        // A failed load is logged and the sequence still continues, so the player is not left
        // behind the cover. The IsDone test keeps an interrupted wait from being reported as a
        // failure.
        if (load.IsDone() && !load.Succeeded()) {
            engine::Log::Error("GameManager: the menu scene did not load");
        }
        GameManager* manager = self.Get();
        if (manager == nullptr) {
            co_return;
        }
        if (UITransition* transition = UITransition::Instance()) {
            transition->ShowRaw();
        }
        manager->OnQualityChanged();
        if (UITransition* transition = UITransition::Instance()) {
            transition->Transition1_0(MenuFadeSeconds, 0.0f);
        }
        // The race's assets go before any menu comes back: a sprite keeps its atlas by a plain pointer, so an
        // atlas a new menu loaded must not be counted unused.
        UI::IngameAssets::UnloadStatic();
        engine::Resources::UnloadUnusedAssets();
        if (!aborted) {
            manager->ChangeGamePhase(Phase::GAME_OVER_REWARDS);
        } else {
            // Reading and clearing in one step means a single request cannot be refunded again by
            // a later abort.
            if (std::exchange(manager->refundFuelInAbort, false)) {
                co_await RefundRaceFuel();
            }
            // The refund may have waited almost two seconds, so the manager is looked up once
            // more.
            if (GameManager* live = self.Get()) {
                live->ReturnToMenusAfterAbort();
            }
        }
    } catch (const engine::OperationCanceledException&) {
        // The game is shutting down.
    } catch (const std::exception& error) {
        engine::Log::Error("GameManager: the return to the menus failed: {}", error.what());
    }
}

engine::Task<void> GameManager::RefundRaceFuel() {
    // The amount comes from the current mode, so this has to run before the mode is discarded.
    // With no mode it is zero and nothing is paid.
    const int fuel = RaceModeSeam::current ? RaceModeSeam::current->Fuel() : 0;
    if (fuel <= 0) {
        co_return;
    }
    // The fuel is credited before the notice, so a notice that fails cannot cost the player the
    // refund.
    PlayerDB::Inventory().Refuel(fuel);
    try {
        UI::Notify::EarnFunds(FundType::Fuel, fuel, RefundNoticeSeconds, true);
    } catch (const std::exception& error) {
        // The fuel is back either way; only the notice is missing.
        engine::Log::Warning("GameManager: the refund notice could not be shown: {}", error.what());
    }
    // The wait of 1.9 seconds is shorter than the 2.2 given to the notice, so the menu starts to
    // return just before it ends.
    co_await engine::Delay(RefundWait);
}

void GameManager::ReturnToMenusAfterAbort() {
    if (RaceModeSeam::IsVSMode()) {
        ChangeGamePhase(Phase::VS_MAIN);
    } else if (RaceModeSeam::IsEventsMode()) {
        ChangeGamePhase(Phase::EVENTS_MENU);
    } else {
        ChangeGamePhase(Phase::MAIN_MENU);
    }
}

void GameManager::ReloadGameAsync() {
    UiStoreServices& store = UiStoreServices::Current();
    // A relaunch would tear down the screen under a running ad or purchase, so the request is
    // dropped, not queued.
    if (store.AdShowing() || store.IsPurchasing()) {
        return;
    }
    ReloadGameRoad().Forget();
}

// Restarts from the boot scene under a cover. Buttons stay locked from the first step until the
// scene is back, as the menus they belong to are being destroyed.
engine::Task<void> GameManager::ReloadGameRoad() {
    try {
        UI::UIOstrelButton::Locked = true;
        UI::LoadingCover::Show(RelaunchingKey, 0.0f);
        co_await engine::Delay(RelaunchWait);
        if (UI::MenuSystem* menus = UI::MenuSystem::Instance()) {
            menus->DestroyAll();
        }
        if (GameManager* manager = Self()) {
            // Assigned directly, so resetting the phase does not run the work that ChangeGamePhase
            // attaches to a change.
            manager->phase = Phase::NOT_SET;
        }
        RacerPlayer::Current().Reset();
        // The old mode is removed before the boot scene loads, so the restarted game does not find
        // a race still current.
        RaceModeSeam::Delete();
        const engine::AsyncOperation load = engine::SceneManager::LoadSceneAsync(BootSceneIndex);
        co_await WaitForLoad(load, Self());
        UI::LoadingCover::Hide();
        if (GameManager* manager = Self()) {
            manager->DestroyBg();
        }
        UI::UIOstrelButton::Locked = false;
        engine::Resources::UnloadUnusedAssets();
        engine::Tweens::KillAll();
    } catch (const engine::OperationCanceledException&) {
        // The game is shutting down.
    } catch (const std::exception& error) {
        // An error can strike at any step, so the lock and the cover are both undone here to leave
        // the game usable.
        UI::UIOstrelButton::Locked = false;
        UI::LoadingCover::Hide();
        engine::Log::Error("GameManager: the relaunch failed: {}", error.what());
    }
}

} // namespace Module::Core
