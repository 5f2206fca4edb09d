/*
 * Runs the steps of a race from the mode's creation to the podium. SetGamePhase picks the step of
 * a phase; the step does the work the modes share and, where the mode has a part of its own, calls
 * a hook such as OnCreated or OnStart. The countdown can be put off by a hint, whose callback then
 * calls OnCountDown. The trigger found when the tutorial cinematic starts stays in turboTrigger,
 * hidden, until the controls tutorial shows it again.
 */
#include "cars/controller/Driver.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerMiscData.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIPanel.h"
#include "modes/GameMode.h"
#include "race/racers/Racer.h"
#include "race/racers/RacerPlayer.h"
#include "race/services/RaceHudServices.h"
#include "race/types/GameType.h"
#include "ui/overlays/UITransition.h"
#include "ui/widgets/TutorialHost.h"

namespace Module::Core {

namespace {

constexpr const char* TurboTriggerTag = "TurboTrigger";
constexpr const char* HeadStartMessage = "Host.ManualRev";
// Seconds of real time before the hint, and how long it holds.
constexpr float HeadStartHintDelay = 0.7f;
constexpr float HeadStartHintHold = 5.0f;

} // namespace

void GameMode::SetGamePhase(Phase phase) {
    switch (phase) {
    case Phase::MODE_CREATED:
        MODE_CREATED();
        break;
    case Phase::LEVEL_LOADING:
        LEVEL_LOADING();
        break;
    case Phase::LEVEL_LOADED:
        LEVEL_LOADED();
        break;
    case Phase::COUNT_DOWN:
        COUNT_DOWN();
        break;
    case Phase::START:
        START();
        break;
    case Phase::FINISH:
        // The audio follows FINISH because the jingle is chosen from raceResult and, in an event
        // mode, from the event's completion, after OnFinish has had its turn.
        FINISH();
        PlayFinishAudio();
        break;
    case Phase::LOAD_MENU:
        LOAD_MENU();
        break;
    case Phase::GAME_OVER_REWARDS:
        GAME_OVER_REWARDS();
        break;
    case Phase::PREPARE_TUTORIAL:
        PREPARE_TUTORIAL();
        break;
    case Phase::TUTORIAL_CINEMATIC_STARTED:
        TUTORIAL_CINEMATIC_STARTED();
        break;
    case Phase::CONTROLS_TUTORIAL_START:
        TUTORIAL_START();
        break;
    case Phase::CONTROLS_TUTORIAL_COMPLETE:
        CONTROLS_TUTORIAL_COMPLETE();
        break;
    case Phase::GAME_ABORTED:
        GAME_ABORTED();
        break;
    case Phase::PODIUM:
        PODIUM();
        break;
    case Phase::TUTORIAL_CINEMATIC_SKIP:
        TUTORIAL_CINEMATIC_SKIP();
        break;
    default:
        break;
    }
}

void GameMode::MODE_CREATED() {
    lapTimer = 0.0f;
    OnCreated();
}

void GameMode::LEVEL_LOADING() {
    if (std::vector<Racer*>* racers = GetRacers()) {
        for (Racer* racer : *racers) {
            if (racer) {
                racer->DontDestroy();
            }
        }
    }
    if (UITransition* transition = UITransition::Instance()) {
        transition->Reset();
    }
    OnLevelLoading();
}

void GameMode::OnLevelLoading() {
    Player().ClearResults();
}

void GameMode::LEVEL_LOADED() {
    if (engine::SceneObject* trigger = engine::SceneObject::FindWithTag(TurboTriggerTag)) {
        engine::Destroy(trigger);
    }
    OnLevelLoaded();
}

void GameMode::COUNT_DOWN() {
    // A Drive intro, the tutorial and a player who has seen the hint go straight to the countdown.
    // Otherwise OnCountDown is left to the hint's callback, and calling it here as well would
    // start the countdown twice.
    if (CarIntroMode() == Cars::IntroMode::Drive || IsTutorial() || PlayerDB::Misc().tutorialHeadStart) {
        OnCountDown();
        return;
    }
    RaceHudServices::Current().ShowIngameMenu();
    ShowHeadStartHint();
}

void GameMode::ShowHeadStartHint() {
    // The mode asset may be unloaded before the hint has played; then nothing more happens.
    const engine::Ref<GameMode> self = this;
    engine::Tweens::DelayedCall(HeadStartHintDelay, [self] {
        if (UI::TutorialHost* host = UI::TutorialHost::GetIngameInstance()) {
            UI::TutorialHost::Add(HeadStartMessage, HeadStartHintHold);
            if (engine::UIPanel* panel = host->Panel()) {
                panel->SetDepth(0);
            }
            host->SetInteractable(false);
        }
        Callback<> played;
        // The flag is set once the hint has played, not when it is scheduled, so a hint whose
        // callback did not run can come again. Play sits outside the host check, so the callback
        // is handed over even when no in-game host was found.
        played.Add(self.Get(), [self] {
            PlayerDB::Misc().tutorialHeadStart = true;
            if (GameMode* mode = self.Get()) {
                mode->OnCountDown();
            }
        });
        UI::TutorialHost::Play(played);
    });
}

void GameMode::START() {
    RaceHudServices& hud = RaceHudServices::Current();
    // COUNT_DOWN has already asked for the menu when it showed the hint; the check keeps it from
    // being opened twice.
    if (!hud.IngameMenuOpen()) {
        hud.ShowIngameMenu();
    }
    Player().SetSoundPaused(false);
    OnStart();
    // Read after OnStart, so racers which that step adds or removes are taken into account.
    // Without a list, or with an empty one, the player's racer is started alone.
    std::vector<Racer*>* racers = GetRacers();
    if (racers && !racers->empty()) {
        for (Racer* racer : *racers) {
            if (racer) {
                racer->SetActive(true, racer->IsPlayer() ? Cars::Driver::Player : Cars::Driver::AutoPilot);
            }
        }
    } else if (RacerPlayer* player = RacerPlayer::Existing()) {
        player->SetActive(true, Cars::Driver::Player);
    }
}

void GameMode::PODIUM() {
    std::vector<Racer*>* racers = GetRacers();
    // With fewer than two racers the list is left as it is; with a player and two rivals, the two
    // rivals are destroyed and the player stays.
    if (!racers || racers->size() < 2) {
        return;
    }
    // Copied first: a destroyed racer may leave the list.
    const std::vector<Racer*> podium = *racers;
    for (Racer* racer : podium) {
        if (racer && !racer->IsPlayer()) {
            racer->Destroy();
        }
    }
}

void GameMode::TUTORIAL_CINEMATIC_STARTED() {
    turboTrigger = engine::SceneObject::FindWithTag(TurboTriggerTag);
    if (engine::SceneObject* trigger = turboTrigger.Get()) {
        trigger->SetActive(false);
    }
}

void GameMode::TUTORIAL_START() {
    // The reference is empty when the cinematic step found no trigger, and then there is nothing
    // to show.
    if (engine::SceneObject* trigger = turboTrigger.Get()) {
        trigger->SetActive(true);
    }
}

} // namespace Module::Core
