/*
 * Runs a duel between the player and one rival, from the reveal in the garage to the result and
 * the win streak. ShowMatch fills in the racers and starts ShowVSAsync, which waits and then has
 * the rival's car driven in. In the race, OnUpdate ranks the two by progress, while OnLapTrigger
 * fixes the winner and finishes the race or starts the timeout that makes a slow player lose. The
 * tutorial race has its own setup, sound pausing and countdown, selected by isTutorialGame. Rival
 * points into rivals, so replacing or resetting it has to keep both in step.
 */
#include "race/types/VS.h"

#include "cars/catalogue/CarDB.h"
#include "cars/controller/CarController.h"
#include "cars/controller/Driver.h"
#include "cars/race/SpawnPlace.h"
#include "data/PlayerDB.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Random.h"
#include "engine/tasks/Awaiters.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "foundation/events/Callbacks.h"
#include "foundation/utils/DebugUtil.h"
#include "race/flow/ChapterDB.h"
#include "race/flow/GameManager.h"
#include "race/flow/RaceModeSeam.h"
#include "race/racers/RacerPlayer.h"
#include "race/racers/RacerRival.h"
#include "race/services/RaceHudServices.h"
#include "race/services/RaceModeServices.h"
#include "race/services/RaceOnlineServices.h"
#include "race/services/RacePresentationServices.h"
#include "race/services/RaceProgressionServices.h"
#include "race/types/IVSCarPath.h"
#include "race/types/WinStreak.h"
#include "ui/menus/MenuSystem.h"
#include "ui/menus/MenuType.h"
#include "ui/widgets/UIOstrelLabel.h"

namespace Module::Core {

using OstrelLib::Utils::DebugUtil;

bool VS::Deserialize(const engine::Json& data) {
    rankMusic = engine::JsonValue(data, "rankMusic", rankMusic);
    const std::string pathTemplate = engine::JsonValue(data, "vsCarPathPrefab", std::string());
    if (!pathTemplate.empty()) {
        vsCarPathPrefab = engine::Prefab::Load(pathTemplate);
        // A missing template only costs the reveal: it is logged, and whether loading succeeds is
        // still up to the base class.
        if (!vsCarPathPrefab) {
            engine::Log::Warning("VS: the reveal path template \"{}\" is missing", pathTemplate);
        }
    }
    return GameType::Deserialize(data);
}

void VS::OnCreated() {
    winner = nullptr;
}

RacerRival& VS::NewRival() {
    // Frees the previous rival, so there is at most one at a time. On the first call Rival is
    // null, which matches no entry and releases nothing. Pointers to the old rival, such as those
    // in a racer list, are invalid afterwards.
    rivals.Release(Rival);
    Rival = &rivals.Create();
    return *Rival;
}

void VS::SetRacers(const std::vector<EventParticipant>& participants) {
    // The field replaces the racers the match may have listed already.
    racers = std::make_unique<std::vector<Racer*>>();
    for (const EventParticipant& participant : participants) {
        if (participant.isPlayer) {
            Player().SetRacerData(participant);
            AddRacer(&Player());
        } else {
            // Participants should hold no more than one rival, because a second call to NewRival
            // would free the one just added to the list.
            NewRival().SetRacerData(participant);
            AddRacer(Rival);
        }
    }
}

void VS::ScoreToString(UIOstrelLabel& label) {
    label.ToRank(score);
}

void VS::DestroyRivalCar() {
    if (Rival) {
        // The racer object itself stays in rivals and Rival stays set; Reset is what releases it.
        Rival->Destroy();
    }
}

void VS::LoadMenu() {
    DestroyRivalCar();
}

void VS::OnGameAborted() {
    GameType::OnGameAborted();
    DestroyRivalCar();
}

void VS::LevelLoaded() {
    GameType::LevelLoaded();
    // Listening has to begin before the intros below, so that their completion is heard.
    ListenIntroComplete();
    for (Racer* racer : GetRacers()) {
        if (racer) {
            racer->PrepareForGame(DrawSpawnPlace());
            racer->PlayIntro(IntroStartMs, IntroCompleteMs);
        }
    }
    TutorialOrLetterbox(RaceModeSeam::current && RaceModeSeam::current->ShowTutorialForVS(), LetterBoxDelay);
}

void VS::IntroComplete() {
    TutorialOrTransitionCountdown();
}

void VS::OnCountDown() {
    RacePresentationServices::Current().SetGameCameraAngle();
    Player().LapTriggerEvent.Add(this, &VS::OnLapTrigger);
    if (Rival) {
        Rival->LapTriggerEvent.Add(this, &VS::OnLapTrigger);
        Rival->SetSoundPaused(true);
    }
    RaceHudServices& hud = RaceHudServices::Current();
    if (isTutorialGame) {
        // The tutorial counter opens without a delay or the in-game menu, and its callback starts
        // the race itself. Rival is checked again there because it can be gone by the time the
        // counter ends.
        hud.OpenCounter(0.0f, [this] {
            if (GameManager* manager = GameManager::Self()) {
                manager->ChangeGamePhase(Phase::START);
            }
            Player().TutorialComplete();
            if (Rival) {
                Rival->TutorialComplete();
            }
        });
        return;
    }
    engine::Tweens::DelayedCall(CounterDelay, [] { RaceHudServices::Current().ShowIngameMenu(); });
    hud.OpenCounter(CounterDelay, nullptr);
}

void VS::OnStart() {
    winner = nullptr;
    if (Rival) {
        Rival->SetSoundPaused(false);
        Rival->SetActive(true, Cars::Driver::AutoPilot);
    }
}

void VS::OnUpdate(float deltaTime) {
    // Progress is compared only while both cars exist.
    if (!Rival || !Player().GetIcar() || !Rival->GetIcar()) {
        return;
    }
    time += deltaTime;
    if (!(time > PlaceInterval)) {
        return;
    }
    time = 0.0f;
    playerProgress = Player().GetRealProgress();
    rivalProgress = Rival->GetRealProgress();
    // On equal progress the rank stays as it was, so two cars side by side do not make it flicker.
    if (playerProgress != rivalProgress) {
        Player().SetRank(rivalProgress > playerProgress ? 2 : 1);
    }
}

void VS::OnLapTrigger(Racer* racer) {
    // Cleared on every crossing; only the timeout below sets it, just before it ends the race.
    autoLose = false;
    if (!racer || racer->laps != targetLaps) {
        return;
    }
    // Each racer's finish is handled once; unsubscribing keeps further crossings from reaching
    // this code.
    racer->LapTriggerEvent.Remove(this, &VS::OnLapTrigger);
    // The first to complete the laps wins and the others are ranked behind. If the rival is first,
    // it gets rank 1 and the player 2, and the player's later finish changes neither.
    if (!winner) {
        winner = racer;
        int place = 1;
        winner->rank = place;
        for (Racer* other : GetRacers()) {
            if (other != winner) {
                other->rank = ++place;
            }
        }
    }
    if (racer->IsPlayer()) {
        // The player made it in time, so the automatic loss started by the rival's finish is
        // called off.
        KillPending(delayedGameOver);
        FinishWhileRacing();
        return;
    }
    // The tutorial sets no time limit, so a beginner can drive to the end after the rival has
    // finished.
    if (!PhaseIs(Phase::START) || isTutorialGame) {
        return;
    }
    // The player has AutoLoseSeconds left to finish. The phase is checked again when the time is
    // up, since the race may have ended another way by then.
    delayedGameOver = engine::Tweens::DelayedCall(AutoLoseSeconds, [this] {
        if (PhaseIs(Phase::START)) {
            autoLose = true;
            GameManager::Self()->ChangeGamePhase(Phase::FINISH);
        }
    });
}

void VS::OnFinish() {
    // An automatic loss goes straight to second place. Otherwise a race that ends before anyone
    // completed the laps counts as the player's win. The score is the place, 1 or 2, which
    // ScoreToString shows as a rank.
    if (!autoLose) {
        if (!winner) {
            winner = &Player();
        }
        if (winner == &Player()) {
            score = 1;
            raceResult = RaceResult::Win;
            return;
        }
    }
    score = 2;
    raceResult = RaceResult::Lost;
}

void VS::ShowFinishUI() {
    RaceHudServices::Current().ShowFinishMenu();
    // After an automatic loss the player has not crossed the line, so the panel opens at once
    // without slow motion.
    if (autoLose) {
        RaceHudServices::Current().ShowFinishPanel(0.0f);
        return;
    }
    StartSlowMotionEnding();
}

void VS::StartSlowMotionEnding() {
    slowMotion = SlowMotionScale;
    engine::Time::SetTimeScale(SlowMotionScale);
    // The physics step shrinks with the time scale, which keeps the number of steps per real
    // second constant. At a scale of 0.5 and a default step of 0.02 s, steps of 0.01 s still come
    // 50 times a second.
    engine::Time::SetFixedDeltaTime(SlowMotionScale * engine::Time::DefaultFixedDeltaTime);
    engine::Tweens::DelayedCall(SlowMotionHold, [this] {
        // Ramps back to normal speed, updating both time settings together at each step. The tween
        // runs on unscaled time, as it would otherwise be slowed by the very scale it changes. The
        // finish panel waits until full speed is reached.
        engine::Tweens::To([this] { return slowMotion; },
                           [this](float value) {
                               slowMotion = value;
                               engine::Time::SetTimeScale(value);
                               engine::Time::SetFixedDeltaTime(value * engine::Time::DefaultFixedDeltaTime);
                           },
                           1.0f, SlowMotionRamp)
            .SetEase(engine::Ease::Linear)
            .SetUpdate(engine::UpdateType::Unscaled)
            .OnComplete([] { RaceHudServices::Current().ShowFinishPanel(0.0f); });
    });
}

std::int16_t VS::GetWinData() {
    // Without a record for the player's car the streak reads as 0. The arguments go in the order
    // career, events, versus.
    const VehicleData* record = WinStreak::PlayerCarRecord();
    return record ? WinStreak::PerMode<std::int16_t>(record->vsCareerWins, record->vsEventsWins, record->vsModeWins)
                  : std::int16_t{0};
}

std::uint8_t VS::GetDifficultyData() {
    const VehicleData* record = WinStreak::PlayerCarRecord();
    return record ? WinStreak::PerMode<std::uint8_t>(record->lastVsCareerDifficulty, record->lastVsEventsDifficulty,
                                                     record->lastVsModeDifficulty)
                  : std::uint8_t{0};
}

void VS::SetWinData(RaceResult result, Difficulty difficulty) {
    VehicleData* record = WinStreak::PlayerCarRecord();
    if (!record) {
        return;
    }
    const std::int16_t lossAfterWins = WinStreak::LossAfterWinsByRacesPlayed();
    // The difficulty is stored after a loss as well as a win. Only the current mode's pair of
    // fields changes, and events use a streak rule that takes no lossAfterWins.
    const auto level = static_cast<std::uint8_t>(difficulty);
    if (RaceModeSeam::IsVSMode()) {
        record->lastVsModeDifficulty = level;
        record->vsModeWins = WinStreak::Next(record->vsModeWins, result, lossAfterWins);
    } else if (RaceModeSeam::IsEventsMode()) {
        record->lastVsEventsDifficulty = level;
        record->vsEventsWins = WinStreak::NextEvents(record->vsEventsWins, result);
    } else if (RaceModeSeam::IsCareerMode()) {
        record->lastVsCareerDifficulty = level;
        record->vsCareerWins = WinStreak::Next(record->vsCareerWins, result, lossAfterWins);
    }
}

void VS::Reset() {
    GameType::Reset();
    winner = nullptr;
    rivalProgress = 0.0f;
    time = 0.0f;
    playerProgress = 0.0f;
    isTutorialGame = false;
    // Cleared so that the next ShowMatch picks a chapter again instead of repeating this one.
    chapter = nullptr;
    KillPending(delayedGameOver);
    if (Rival) {
        // Unsubscribe first, then release, then clear the pointer: after Release the racer no
        // longer exists, and a Rival left set would dangle.
        Rival->LapTriggerEvent.Remove(this, &VS::OnLapTrigger);
        rivals.Release(Rival);
        Rival = nullptr;
    }
    if (RacerPlayer* player = RacerPlayer::Existing()) {
        player->LapTriggerEvent.Remove(this, &VS::OnLapTrigger);
    }
    if (IVSCarPath* path = vsCarPathInstance.Get()) {
        engine::Destroy(&path->GetSceneObject());
    }
    vsCarPathInstance = nullptr;
}

// The match presentation.

void VS::SetRival(const std::string& username) {
    NewRival().SetRacerData(username);
}

void VS::ShowMatch() {
    if (GameManager* manager = GameManager::Self()) {
        manager->SpawnPlayeCar(ICarPlatform::EnvironmentType::VS);
    }
    Player().SetRacerData();
    // A rival already named through SetRival is kept; otherwise one is made from SetRacerData's
    // defaults.
    if (!Rival) {
        NewRival().SetRacerData();
    }
    AddRacer(&Player());
    AddRacer(Rival);
    // The tutorial brings its own chapter, and one already chosen is not replaced.
    if (!isTutorialGame && !chapter) {
        chapter = Chapters::ChapterDB::GetNextVsChapter();
    }
    // An instance still alive from an earlier match is reused; Reset destroys it.
    if (!vsCarPathInstance && vsCarPathPrefab) {
        vsCarPathInstance = engine::Instantiate(*vsCarPathPrefab).GetComponent<IVSCarPath>();
        if (!vsCarPathInstance) {
            engine::Log::Error("VS: the reveal path template holds no reveal path");
        }
    }
    if (IVSCarPath* path = vsCarPathInstance.Get()) {
        path->GetSceneObject().SetActive(true);
    }
    // Not awaited, so ShowMatch returns at once while the reveal goes on over later frames.
    ShowVSAsync().Forget();
}

engine::Task<void> VS::ShowVSAsync() {
    RacePresentationServices::Current().PlayMenuCamera(CameraAnimPhase::VS, false, true);
    RaceProgressionServices::Current().ShowVSMatchMenu();
    const float wait = RaceModeSeam::IsCareerMode()
                           ? CareerRevealWait
                           : engine::Random::Presentation().Range(RevealWaitMin, RevealWaitMax);
    co_await engine::Delay(wait);
    // Reset may have cleared the rival and the path during the wait, so DriveRivalIn checks both
    // again. Without a car driving in, the sound is skipped too.
    if (!DriveRivalIn()) {
        co_return;
    }
    co_await engine::DelayMs(RivalComingSoundDelayMs);
    if (UI::MenuSystem* menus = UI::MenuSystem::Instance()) {
        menus->PlaySound<UI::Main>(UI::AudioCategory::VS_RivalComing);
    }
}

bool VS::DriveRivalIn() {
    IVSCarPath* path = vsCarPathInstance.Get();
    if (!Rival || !path) {
        DebugUtil::Error("VS: no rival or reveal path to show");
        return false;
    }
    Rival->CreateCar(path->PathTransform());
    Cars::CarController* car = Rival->controller.Get();
    if (!car) {
        DebugUtil::Error("VS: the rival's car could not be made");
        return false;
    }
    // The first callback runs at each waypoint, so hiding the info has to bear repeating; the
    // second runs once the car has arrived. Neither captures this race type.
    path->Play(
        *car, [] { RaceProgressionServices::Current().VSMatchHideInfo(); },
        [] { RaceProgressionServices::Current().VSMatchShowRival(); });
    return true;
}

// The tutorial race.

void VS::PrepareTutorial() {
    const TutorialRaceSettings settings = RaceHudServices::Current().TutorialSettings();
    isTutorialGame = true;
    chapter = settings.chapter;
    // The new list replaces the old one before NewRival frees the previous rival, so no stale
    // pointer stays in it.
    racers = std::make_unique<std::vector<Racer*>>();
    Player().car = Cars::CarDB::GetCar(settings.playerCar);
    Player().SetRacerData();
    AddRacer(&Player());
    NewRival().SetRacerData(settings.rivalCar);
    AddRacer(Rival);
}

void VS::TutorialCinematicStarted() {
    if (!Rival || !RacerPlayer::Existing()) {
        return;
    }
    ActivateSceneObjects();
    // The player draws a spawn place before the rival, so the order of these two calls decides who
    // stands where.
    Player().PrepareForGame(DrawSpawnPlace());
    Rival->PrepareForGame(DrawSpawnPlace());
    if (const engine::Prefab* cinematic = RaceHudServices::Current().TutorialSettings().cinematic) {
        engine::Instantiate(*cinematic);
    }
    Player().StartTutorial();
    Rival->StartTutorial();
    RaceOnlineServices::Current().LogTutorialBegin();
}

void VS::SetTutorialSoundsPaused(bool paused) {
    if (RacerPlayer* player = RacerPlayer::Existing()) {
        player->SetSoundPaused(paused);
    }
    if (Rival) {
        Rival->SetSoundPaused(paused);
    }
}

void VS::TutorialStart() {
    SetTutorialSoundsPaused(true);
    // Stays subscribed until the state turns false.
    Callbacks::onTurboTutorialStateChanged.Add(this, &VS::OnTurboTutorialStateChanged);
}

void VS::OnTurboTutorialStateChanged(bool state) {
    // True pauses both cars' sounds and false resumes them. The first false also ends the
    // subscription, so later changes no longer reach this race.
    SetTutorialSoundsPaused(state);
    if (!state) {
        Callbacks::onTurboTutorialStateChanged.Remove(this, &VS::OnTurboTutorialStateChanged);
    }
}

void VS::ControlsTutorialComplete() {
    Player().EndTutorial();
    if (Rival) {
        Rival->EndTutorial();
    }
    if (GameManager* manager = GameManager::Self()) {
        // Leads on to the countdown, where isTutorialGame selects the counter that starts the
        // race.
        manager->ChangeGamePhase(Phase::COUNT_DOWN);
    }
}

} // namespace Module::Core
