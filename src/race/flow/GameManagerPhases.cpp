#include "data/PlayerDB.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "race/flow/GameManager.h"
#include "race/flow/RaceModeSeam.h"
#include "race/racers/RacerPlayer.h"
#include "race/services/GameModeFactory.h"
#include "race/services/RaceOnlineServices.h"
#include "race/services/RaceProgressionServices.h"
#include "ui/overlays/UITransition.h"

namespace Module::Core {

namespace {

constexpr float AbortFadeSeconds = 0.25f;
constexpr float SkipEventDelay = 0.2f;
constexpr float SkipClearDelay = 0.4f;
constexpr float SkipClearSeconds = 0.2f;

bool IsPhaseValue(Phase phase) {
    const auto value = static_cast<std::int32_t>(phase);
    return value >= static_cast<std::int32_t>(Phase::FIRST_LAUNCH) &&
           value <= static_cast<std::int32_t>(Phase::TUTORIAL_CINEMATIC_SKIP);
}

} // namespace

void GameManager::RaisePhase(Phase raised) {
    OnGamePhaseChanged.Invoke(raised);
}

void GameManager::TellMode(Phase told) {
    if (RaceModeSeam::current != nullptr) {
        RaceModeSeam::current->SetGamePhase(told);
    }
}

void GameManager::ResetSlowUpdates() {
    slowUpdateTime = 0.0f;
    slowUpdateUITime = 0.0f;
}

void GameManager::ChangeGamePhase(Phase newPhase) {
    if (newPhase == phase) {
        if (newPhase == Phase::MAIN_MENU) {
            RaceOnlineServices::Current().ShowMainMenu();
        }
        return;
    }
    if (!IsPhaseValue(newPhase)) {
        return;
    }
    if (newPhase == Phase::TUTORIAL_CINEMATIC_SKIP && phase != Phase::TUTORIAL_CINEMATIC_STARTED) {
        return;
    }
    engine::Log::Info("Game phase {} -> {}", PhaseName(phase), PhaseName(newPhase));
    switch (newPhase) {
    case Phase::FIRST_LAUNCH:
        phase = newPhase;
        RaisePhase(newPhase);
        if (PlayerDB::Misc().IsTutorialComplete()) {
            SetFirstLaunchSequence();
        } else {
            PlayTutorialSequence();
        }
        break;
    case Phase::MAIN_MENU:
        FixTime();
        CreatePlayer(nullptr);
        RaceOnlineServices::Current().ShowMainMenu();
        phase = newPhase;
        RaisePhase(newPhase);
        break;
    case Phase::MODE_CREATED:
    case Phase::GAME_OVER_REWARDS:
        phase = newPhase;
        RaisePhase(newPhase);
        FixTime();
        TellMode(newPhase);
        break;
    case Phase::LEVEL_LOADING:
        phase = newPhase;
        RaisePhase(newPhase);
        TellMode(newPhase);
        LoadLevelAsync(Phase::LEVEL_LOADED, true).Forget();
        break;
    case Phase::LEVEL_LOADED:
        phase = newPhase;
        TellMode(newPhase);
        OnSceneChanged.Invoke(true);
        RaisePhase(newPhase);
        break;
    case Phase::COUNT_DOWN:
        ResetSlowUpdates();
        ingameUpdate = true;
        phase = newPhase;
        TellMode(newPhase);
        RaisePhase(newPhase);
        break;
    case Phase::START:
        ingameUpdate = true;
        phase = newPhase;
        TellMode(newPhase);
        RaisePhase(newPhase);
        break;
    case Phase::FINISH:
        GamePaused = false;
        FixTime();
        ResetSlowUpdates();
        phase = newPhase;
        TellMode(newPhase);
        RaisePhase(newPhase);
        break;
    case Phase::LOAD_MENU:
        ingameUpdate = false;
        if (UITransition* transition = UITransition::Instance()) {
            transition->ShowRaw();
        }
        FixTime();
        TellMode(newPhase);
        LoadMenuAsync(false).Forget();
        phase = newPhase;
        RaisePhase(newPhase);
        break;
    case Phase::PREPARE_TUTORIAL: {
        phase = newPhase;
        RaceModeSeam::Delete();
        if (RaceModeSeam* versus = GameModeFactory::Current().CreateVSMode()) {
            versus->SetGamePhase(newPhase);
        }
        RaisePhase(newPhase);
        LoadLevelAsync(Phase::TUTORIAL_CINEMATIC_STARTED, false).Forget();
        break;
    }
    case Phase::TUTORIAL_CINEMATIC_STARTED:
    case Phase::TUTORIAL_CINEMATIC_COMPLETE:
    case Phase::CONTROLS_TUTORIAL_START:
    case Phase::CONTROLS_TUTORIAL_COMPLETE:
        phase = newPhase;
        TellMode(newPhase);
        RaisePhase(newPhase);
        break;
    case Phase::CREATE_PROFILE:
        phase = newPhase;
        RaisePhase(newPhase);
        RaceOnlineServices::Current().ShowCreateProfileMenu();
        break;
    case Phase::GAME_ABORTED:
        phase = newPhase;
        RaisePhase(newPhase);
        FixTime();
        if (UITransition* transition = UITransition::Instance()) {
            const engine::Ref<GameManager> self = this;
            transition->Transition0_1(AbortFadeSeconds, 0.0f, [self] {
                if (GameManager* manager = self.Get()) {
                    manager->OnGameAbortFaded();
                }
            });
        } else {
            // Without the transition overlay there is no fade to wait for.
            OnGameAbortFaded();
        }
        break;
    case Phase::VS_MAIN:
        phase = newPhase;
        RaisePhase(newPhase);
        FixTime();
        if (RacerPlayer* player = RacerPlayer::Existing()) {
            player->Reset();
        }
        RaceProgressionServices::Current().ShowVSMenu();
        break;
    case Phase::PODIUM:
        ingameUpdate = false;
        phase = newPhase;
        FixTime();
        TellMode(newPhase);
        RaisePhase(newPhase);
        break;
    case Phase::EVENTS_MENU:
        FixTime();
        RaceModeSeam::Delete();
        CreatePlayer(nullptr);
        RaceProgressionServices::Current().ShowEventsMenu();
        phase = newPhase;
        RaisePhase(newPhase);
        break;
    case Phase::TUTORIAL_CINEMATIC_SKIP:
        phase = newPhase;
        SkipTutorialCinematic();
        break;
    case Phase::NOT_SET:
        break;
    }
}

void GameManager::SkipTutorialCinematic() {
    if (UITransition* transition = UITransition::Instance()) {
        transition->Transition1_0(SkipClearSeconds, SkipClearDelay);
    }
    engine::Tweens::DelayedCall(SkipEventDelay, [this] {
        TellMode(Phase::TUTORIAL_CINEMATIC_SKIP);
        RaisePhase(Phase::TUTORIAL_CINEMATIC_SKIP);
    }).SetTarget(*this);
    engine::Tweens::DelayedCall(SkipClearDelay, [this] {
        ChangeGamePhase(Phase::CONTROLS_TUTORIAL_START);
    }).SetTarget(*this);
}

void GameManager::OnGameAbortFaded() {
    TellMode(Phase::GAME_ABORTED);
    DestroyAll();
    if (GamePaused) {
        GamePaused = false;
        SetResumed();
    }
    FixTime();
    LoadMenuAsync(true).Forget();
}

} // namespace Module::Core
