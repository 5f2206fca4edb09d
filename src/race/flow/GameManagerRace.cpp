/*
 * Drives a running race from frame to frame and handles the ways it can be interrupted: the leave
 * menu, the pause menu, an abort and the app going to the background. OnUpdate is the gate; it
 * feeds the current mode and the open in-race menu unless the app is quitting or the game is
 * paused. Leaving slows time and hands the car to the autopilot, while pausing stops updates until
 * a counter has run out. Both paths share GamePaused and the phase, which decides what each
 * request may do.
 */
#include "cars/controller/CarController.h"
#include "cars/presentation/CarPresentationServices.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerMetricData.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SleepTimeout.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "foundation/input/InputManager.h"
#include "foundation/time/UTCTime.h"
#include "race/flow/GameManager.h"
#include "race/flow/MobileNotifications.h"
#include "race/flow/RaceModeSeam.h"
#include "race/racers/Racer.h"
#include "race/racers/RacerPlayer.h"
#include "race/services/RaceHudServices.h"
#include "race/services/RaceOnlineServices.h"
#include "race/services/RacePresentationServices.h"
#include "ui/services/HudServices.h"
#include "ui/services/OnlineServices.h"

#include <exception>

namespace Module::Core {

namespace {

// The accumulated time must reach this before the mode's slow update runs. At 60 frames a second,
// eight frames give about 0.133 and nine give 0.15, so it runs on the ninth.
constexpr float ModeSlowUpdateSeconds = 0.14f;
constexpr float HudSlowUpdateSeconds = 0.1f;
constexpr double NetCheckSeconds = 30.0;
// A race this far along is finished offline rather than left.
constexpr float LeaveProgressLimit = 0.9f;
constexpr float GamepadQuerySeconds = 1.0f;
constexpr float LeaveTimeScale = 0.1f;
constexpr float TimeScaleTweenSeconds = 0.5f;
constexpr float CounterReopenDelay = 0.2f;
constexpr int BackgroundAbortSeconds = 10;

// Null both when there is no player yet and when the player has no car, so callers test one
// pointer.
Cars::CarController* PlayerCar() {
    RacerPlayer* player = RacerPlayer::Existing();
    return player ? player->controller.Get() : nullptr;
}

void SetPlayerDriver(Cars::Driver driver) {
    if (Cars::CarController* car = PlayerCar()) {
        car->ChangeDriver(driver);
    }
}

// The limit itself counts as too far: a rate of 0.89 may still be left, 0.9 may not.
bool BelowLeaveLimit() {
    return RaceModeSeam::GetPathRate() < LeaveProgressLimit;
}

// The race's audio controller, when there is one, takes its paused or its default snapshot.
void PauseAudio(bool paused) {
    if (auto* audio = Cars::CarPresentationServices::Current().Audio()) {
        audio->OnGamePaused(paused);
    }
}

} // namespace

void GameManager::OnUpdate() {
    if (quiting) {
        return;
    }
    // The menus update before the pause test, so they keep working while the race stands still.
    MenuSystem::OnUpdate();
    if (!ingameUpdate || Paused()) {
        return;
    }
    RaceModeSeam* mode = RaceModeSeam::current;
    const double now = engine::Time::UnscaledTime();
    // Unscaled time keeps the interval at 30 real seconds even while the leave menu has slowed the
    // game to a tenth.
    if (mode != nullptr && mode->NetRequired() && !mode->IsTutorial() && now - lastNetCheck > NetCheckSeconds &&
        !RaceHudServices::Current().CounterShowing()) {
        // Stamped before the answer arrives, so a slow check is not started again on the next
        // frame.
        lastNetCheck = now;
        CheckInternetConnecton();
    }
    FallBackFromGamepad();
    deltaTime = engine::Time::DeltaTime();
    if (RaceModeSeam::current == nullptr || phase == Phase::LOAD_MENU) {
        return;
    }
    UpdateRace();
}

void GameManager::UpdateRace() {
    RaceHudServices& hud = RaceHudServices::Current();
    RaceModeSeam::current->OnUpdate(deltaTime);
    if (hud.IngameMenuOpen()) {
        hud.IngameMenuUpdate(deltaTime);
    }
    slowUpdateTime += deltaTime;
    slowUpdateUITime += deltaTime;
    if (slowUpdateTime >= ModeSlowUpdateSeconds) {
        // The surplus is dropped rather than carried over: 0.15 becomes 0, not 0.01. The slow
        // update also receives the last frame's delta, not the time gathered since its previous
        // run.
        slowUpdateTime = 0.0f;
        // Looked up again because the updates above may have ended the mode.
        if (RaceModeSeam::current != nullptr) {
            RaceModeSeam::current->OnSlowUpdate(deltaTime);
        }
    }
    if (slowUpdateUITime >= HudSlowUpdateSeconds) {
        slowUpdateUITime = 0.0f;
        if (hud.IngameMenuOpen()) {
            hud.IngameMenuSlowUpdate(deltaTime);
        }
    }
}

void GameManager::FallBackFromGamepad() {
    PlayerSettingsData& settings = PlayerDB::Settings();
    // Either setting is enough, since throttle and steering can be set to the gamepad separately.
    // Both are then moved to buttons together, keeping the player's automatic throttle choice.
    const bool gamepadChosen =
        settings.control == ControlScheme::Gamepad || settings.steeringControl == SteeringControl::Gamepad;
    if (!gamepadChosen || !RaceHudServices::Current().IngameMenuOpen() ||
        InputManager::JosytickPlugged(GamepadQuerySeconds)) {
        return;
    }
    settings.control = settings.autoThrottle ? ControlScheme::ButtonsAuto : ControlScheme::ButtonsManual;
    settings.steeringControl = SteeringControl::Buttons;
    PlayerDB::OnControlSchemeChanged.Invoke();
}

void GameManager::CheckInternetConnecton() {
    RunInternetCheck().Forget();
}

engine::Task<void> GameManager::RunInternetCheck() {
    if (RaceOnlineServices::Current().IsOnline()) {
        co_return;
    }
    // The manager can be destroyed while the status call is pending, so the code after the await
    // goes through this reference instead of using the object directly.
    const engine::Ref<GameManager> self = this;
    try {
        const bool online = co_await UiOnlineServices::Current().CheckStatusSilent(false);
        GameManager* manager = self.Get();
        // The race has moved on during the await, so its state is read afresh. A race that has
        // passed the leave limit in the meantime is allowed to finish offline.
        if (!online && manager != nullptr && manager->GetSceneObject().ActiveInHierarchy() && manager->ingameUpdate &&
            BelowLeaveLimit()) {
            manager->LeaveMatchClick(true);
        }
    } catch (const std::exception&) {
        engine::Time::SetTimeScale(1.0f);
    }
}

void GameManager::TweenTimeScale(float to, engine::Ease ease, std::function<void()> onComplete) {
    engine::Tween& tween =
        engine::Tweens::To([] { return engine::Time::TimeScale(); },
                           [](float scale) {
                               engine::Time::SetTimeScale(scale);
                               // Physics steps shrink with the time scale. At a scale of 0.1 a
                               // step covers a tenth of its usual game time, so slow motion keeps
                               // the same number of steps per real second and stays smooth.
                               engine::Time::SetFixedDeltaTime(scale * engine::Time::DefaultFixedDeltaTime);
                           },
                           to, TimeScaleTweenSeconds)
            .SetEase(ease)
            .SetUpdate(engine::UpdateType::Unscaled)
            .SetTarget(*this);
    if (onComplete) {
        tween.OnComplete(std::move(onComplete));
    }
}

void GameManager::LeaveMatchClick(bool autoLeave) {
    if (RaceModeSeam::current != nullptr) {
        const Racer* rival = RaceModeSeam::current->VSRival();
        // With the rival already over the line, the request is ignored and the race is left to end
        // normally.
        if (rival != nullptr && rival->GetRaceState() == Cars::RaceState::Finished) {
            return;
        }
    }
    // Before the start, closing the counter is enough to hold the race; otherwise time is slowed
    // instead. CancelLeaveMatch reverses whichever of the two the phase calls for.
    if (RaceHudServices::Current().CounterShowing()) {
        UiHudServices::Current().CloseCounter();
    } else {
        TweenTimeScale(LeaveTimeScale, engine::Ease::OutQuad, nullptr);
    }
    PauseAudio(true);
    GamePaused = true;
    // The race goes on slowly behind the menu, so the autopilot steers. A car that something else
    // is already driving keeps its driver.
    if (Cars::CarController* car = PlayerCar(); car != nullptr && car->driver == Cars::Driver::Player) {
        car->ChangeDriver(Cars::Driver::AutoPilot);
    }
    RaceHudServices::Current().DisplayLeaveMatchMenu(autoLeave);
}

void GameManager::CancelLeaveMatch() {
    if (phase == Phase::FINISH) {
        return;
    }
    GamePaused = false;
    PauseAudio(false);
    if (phase == Phase::COUNT_DOWN) {
        RaceHudServices::Current().OpenCounter(CounterReopenDelay, nullptr);
        return;
    }
    // The player gets the wheel back once full speed is reached. The phase is tested again at that
    // point because the race can finish during the half second of the tween.
    TweenTimeScale(1.0f, engine::Ease::Linear, [this] {
        if (phase == Phase::START) {
            SetPlayerDriver(Cars::Driver::Player);
            PauseAudio(false);
        }
    });
}

void GameManager::PauseGame() {
    if (phase != Phase::START) {
        return;
    }
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::SystemSetting);
    GamePaused = true;
    SetPaused(true);
    if (RaceHudServices::Current().CounterShowing()) {
        UiHudServices::Current().CloseCounter();
    }
    if (RaceModeSeam::current != nullptr) {
        RaceModeSeam::current->SetPaused(true, false, {});
    }
    OnGamePaused.Invoke(true);
    RaceHudServices::Current().ShowPauseMenu();
}

// Resuming has two stages: GamePaused clears at once, but updates stay stopped until the counter
// calls SetResumed.
void GameManager::ResumeGame() {
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
    OnGameWillResume().Invoke();
    RaceHudServices::Current().ShowIngameMenu();
    const engine::Ref<GameManager> self = this;
    RaceHudServices::Current().OpenCounter(0.0f, [self] {
        if (GameManager* manager = self.Get()) {
            manager->SetResumed();
        }
    });
    GamePaused = false;
}

void GameManager::SetResumed() {
    OnGamePaused.Invoke(false);
    SetPaused(false);
    if (RaceModeSeam::current != nullptr) {
        RaceModeSeam::current->SetPaused(false, false, {});
    }
}

void GameManager::AbortGame(bool refundFuel) {
    if (phase != Phase::COUNT_DOWN && phase != Phase::START) {
        return;
    }
    DestroyAll();
    engine::Time::SetTimeScale(1.0f);
    ChangeGamePhase(Phase::GAME_ABORTED);
    // LoadMenuAsync consumes this flag after the menu scene has loaded.
    refundFuelInAbort = refundFuel;
}

void GameManager::OnApplicationPause(bool paused) {
    quiting = paused;
    if (!paused) {
        RaceModeSeam* mode = RaceModeSeam::current;
        // An online race left in the background for longer than ten seconds is aborted without a
        // refund, unless it was nearly over.
        if (pauseTime != 0 && mode != nullptr && mode->IsOnlineMode() && !mode->IsTutorial() && BelowLeaveLimit() &&
            UTCTime::IsPassTime(pauseTime, BackgroundAbortSeconds)) {
            AbortGame(false);
            pauseTime = 0;
        }
        return;
    }
    if (ingameUpdate && (phase == Phase::COUNT_DOWN || phase == Phase::START)) {
        RaceModeSeam* mode = RaceModeSeam::current;
        if (mode == nullptr) {
            return;
        }
        if (mode->IsOnlineMode()) {
            // Online races cannot be frozen for the other side, so they get the leave menu;
            // offline ones get a true pause.
            if (!mode->IsTutorial() && !RaceHudServices::Current().LeaveMatchMenuOpen() && BelowLeaveLimit()) {
                pauseTime = UTCTime::Time();
                LeaveMatchClick(false);
            }
        } else if (!GamePaused) {
            PauseGame();
        }
    }
    // Saving happens here as well as on quit because a mobile system may end a suspended app
    // without any quit callback.
    OnQuitingOperation();
}

void GameManager::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        ApplyTargetFrameRate();
    }
    if (MobileNotifications* notifications = mobileNot.Get()) {
        notifications->ApplicationFocus(hasFocus);
    }
}

void GameManager::OnApplicationQuit() {
    if (quiting) {
        return;
    }
    quiting = true;
    PlayerDB::Metric().SessionEnd();
    OnQuitingOperation();
}

void GameManager::OnQuitingOperation() {
    quiting = true;
    PlayerDB::Save(false, "OnQuitingOperation");
    ScheduleNotifications();
}

} // namespace Module::Core
