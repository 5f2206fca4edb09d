/*
 * Holds the steps the race types share, from reading the settings to clearing up after a race.
 * Level loading readies the racers' cars, the loaded level activates its tagged scene objects, and
 * the end of the intro leads through an explanation overlay or a timed screen transition to the
 * COUNT_DOWN phase. Once racers finish, the ranking step names the winner and fires the finish
 * callback. The racer list is created on demand and dropped by Reset, so references to it must not
 * outlive a race.
 */
#include "race/types/GameType.h"

#include "cars/race/SpawnPlace.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerMiscData.h"
#include "data/records/PlayerSettingsData.h"
#include "data/settings/DefaultSettings.h"
#include "engine/core/Json.h"
#include "engine/core/JsonEnum.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/tween/TweenRef.h"
#include "engine/tween/Tweens.h"
#include "foundation/events/Callbacks.h"
#include "foundation/utils/SearchUtil.h"
#include "race/flow/GameManager.h"
#include "race/flow/RaceModeSeam.h"
#include "race/racers/RacerPlayer.h"
#include "race/services/RaceHudServices.h"
#include "race/services/RacePresentationServices.h"
#include "race/track/ModeSceneObjects.h"
#include "race/track/Spawnpoint.h"
#include "ui/localization/Strings.h"
#include "ui/overlays/UITransition.h"

#include <algorithm>
#include <array>

namespace Module::Core {

namespace {

constexpr std::array<const char*, 3> CameraFollowStyleNames{"Rally", "Drift", "Arcade"};
constexpr std::array<const char*, 2> IntroModeNames{"StartLine", "Drive"};
constexpr std::array<const char*, 2> FinishStyleNames{"Drive", "SlowDown"};

// A template the data names; none, with the name logged, when no such template exists.
const engine::Prefab* ReadTemplate(const engine::Json& data, const char* key, const engine::Prefab* fallback) {
    const std::string name = engine::JsonValue(data, key, std::string());
    // A key that is absent or empty keeps the template held so far. A name that cannot be loaded
    // does not: null is returned and replaces it.
    if (name.empty()) {
        return fallback;
    }
    const engine::Prefab* found = engine::Prefab::Load(name);
    if (!found) {
        engine::Log::Warning("GameType: the template \"{}\" of {} is missing", name, key);
    }
    return found;
}

} // namespace

// Each setting passes its current value as the default, so a key the data leaves out keeps what
// the field held. A missing template only logs a warning and the result is still true.
bool GameType::Deserialize(const engine::Json& data) {
    id = engine::JsonValue(data, "id", id);
    sceneObjsTag = engine::JsonValue(data, "sceneObjsTag", sceneObjsTag);
    trophy = engine::JsonValue(data, "trophy", trophy);
    minLaps = engine::JsonValue(data, "minLaps", minLaps);
    maxLaps = engine::JsonValue(data, "maxLaps", maxLaps);
    netRequired = engine::JsonValue(data, "netRequired", netRequired);
    specialCareerRankTable = engine::JsonValue(data, "specialCareerRankTable", specialCareerRankTable);
    waitRivalsForFinish = engine::JsonValue(data, "waitRivalsForFinish", waitRivalsForFinish);
    ghostRivals = engine::JsonValue(data, "ghostRivals", ghostRivals);
    timeoutLimit = engine::JsonValue(data, "timeoutLimit", timeoutLimit);
    xpMultiplier = engine::JsonValue(data, "xpMultiplier", xpMultiplier);
    tutorialPrefabUI = ReadTemplate(data, "tutorialPrefabUI", tutorialPrefabUI.Get());
    closeIngameUiDelay = engine::JsonValue(data, "closeIngameUiDelay", closeIngameUiDelay);
    ingameMenu = ReadTemplate(data, "ingameMenu", ingameMenu.Get());
    ingameMenu_iPhone = ReadTemplate(data, "ingameMenu_iPhone", ingameMenu_iPhone.Get());
    finishMenu = ReadTemplate(data, "finishMenu", finishMenu.Get());
    cameraFollowStyle = engine::ReadEnum(data, "cameraFollowStyle", CameraFollowStyleNames, cameraFollowStyle);
    introMode = engine::ReadEnum(data, "introMode", IntroModeNames, introMode);
    finishStyle = engine::ReadEnum(data, "finishStyle", FinishStyleNames, finishStyle);
    turboModuleEnabled = engine::JsonValue(data, "turboModuleEnabled", turboModuleEnabled);
    driftModuleEnabled = engine::JsonValue(data, "driftModuleEnabled", driftModuleEnabled);
    driftModuleIsStandart = engine::JsonValue(data, "driftModuleIsStandart", driftModuleIsStandart);
    hiSpeedModuleEnabled = engine::JsonValue(data, "hiSpeedModuleEnabled", hiSpeedModuleEnabled);
    speedBasedMotionBlur = engine::JsonValue(data, "speedBasedMotionBlur", speedBasedMotionBlur);
    music = engine::JsonValue(data, "music", music);
    audioMixer = engine::JsonValue(data, "audioMixer", audioMixer);
    // Goes through the setter so that 0 laps in the data become 1.
    SetTargetLaps(engine::JsonValue(data, "targetLaps", targetLaps));
    return true;
}

RacerPlayer& GameType::Player() {
    return RacerPlayer::Current();
}

std::string GameType::GetName(const GameType* type) {
    return Strings::Localize(type ? type->NameKey() : "Versus.Title");
}

// The iPhone panel is optional: on an iPhone without one, the general panel is used.
const engine::Prefab* GameType::GetIngameMenu() const {
    return ingameMenu_iPhone && DefaultSettings::IsIPhone() ? ingameMenu_iPhone.Get() : ingameMenu.Get();
}

// The player is appended at the end, so rivals added earlier stay ahead in the list until it is
// sorted. The reference is to the live list and is valid until Reset drops it.
std::vector<Racer*>& GameType::GetRacers() {
    if (!racers) {
        racers = std::make_unique<std::vector<Racer*>>();
    }
    Racer* player = &Player();
    if (std::find(racers->begin(), racers->end(), player) == racers->end()) {
        racers->push_back(player);
    }
    return *racers;
}

void GameType::AddRacer(Racer* racer) {
    if (!racers) {
        racers = std::make_unique<std::vector<Racer*>>();
    }
    if (std::find(racers->begin(), racers->end(), racer) == racers->end()) {
        racers->push_back(racer);
    }
}

void GameType::SetTargetLaps(int laps) {
    targetLaps = laps == 0 ? 1 : laps;
}

bool GameType::ActivateSceneObjects() {
    // Assigned before the test, so a failed search also replaces the group of the previous scene.
    sceneObjects = OstrelLib::Utils::SearchUtil::FindWithTag<ModeSceneObjects>(sceneObjsTag);
    if (!sceneObjects) {
        engine::Log::Error("GameType: the track scene has no scene objects tagged \"{}\"", sceneObjsTag);
        return false;
    }
    sceneObjects->Activate();
    return true;
}

void GameType::SetManualRevStatus(ManualRevStatus status) {
    if (ManualRevStartEnabled()) {
        manualRevStatus = status;
    }
    // Reads the list directly and not through GetRacers, so passing a status on neither creates
    // the list nor adds the player.
    if (racers) {
        for (Racer* racer : *racers) {
            if (racer) {
                racer->SetManualRevStatus(status);
            }
        }
    }
}

void GameType::SetTargetScore(int value) {
    if (value != 0) {
        targetScore = value;
    }
}

// The result is dropped on purpose: without a group the error is logged and DrawSpawnPlace falls
// back to its default place.
void GameType::LevelLoaded() {
    ActivateSceneObjects();
}

void GameType::LevelLoading() {
    // GetRacers puts the player into the list first, so the player's car is readied even when no
    // rival was added.
    ClearRacers(GetRacers());
}

void GameType::ClearRacers(const std::vector<Racer*>& list) {
    for (Racer* racer : list) {
        if (racer) {
            racer->Clear();
        }
    }
}

void GameType::PreparePlayerOnSpawnpoint() {
    Player().PrepareForGame(DrawSpawnPlace());
}

// One default place covers both a missing scene-object group and a group that gives no spawn
// point.
SpawnPlace GameType::DrawSpawnPlace() {
    const Spawnpoint* spawnpoint = sceneObjects ? sceneObjects->GetSpawnpoint() : nullptr;
    return spawnpoint ? spawnpoint->Place() : SpawnPlace{};
}

void GameType::TutorialOrLetterbox(bool tutorialCondition, float letterBoxDelay) {
    if (tutorialCondition && tutorialPrefabUI) {
        CreateTutorialOverlay();
        return;
    }
    if (UITransition* transition = UITransition::Instance()) {
        transition->OpenLetterBoxes(false, LetterBoxOpenSeconds, letterBoxDelay);
    }
}

// The transition is reset before the template is looked at, so that happens even when the result
// is false. Without a menu system the overlay is instantiated with no parent.
bool GameType::CreateTutorialOverlay() {
    if (UITransition* transition = UITransition::Instance()) {
        transition->Reset();
    }
    if (!tutorialPrefabUI) {
        return false;
    }
    const UI::MenuSystem* menus = UI::MenuSystem::Instance();
    engine::Instantiate(*tutorialPrefabUI, menus ? menus->RootTransform() : nullptr);
    return true;
}

// Removing first keeps a repeated call from registering the listener twice. IntroComplete is
// virtual, so the member pointer reaches the override of a derived race type.
void GameType::ListenIntroComplete() {
    StopListeningIntroComplete();
    Callbacks::onGameIntroComplete.Add(this, &GameType::IntroComplete);
}

void GameType::StopListeningIntroComplete() {
    Callbacks::onGameIntroComplete.Remove(this, &GameType::IntroComplete);
}

// With no overlay open and a phase other than LEVEL_LOADED, no counter is started. The listener is
// removed on each path, so a later intro event does nothing until ListenIntroComplete is called
// again.
void GameType::IntroComplete() {
    RaceHudServices& hud = RaceHudServices::Current();
    if (hud.GameTypeTutorialOpen()) {
        hud.StartGameTypeTutorial(true, nullptr);
    } else if (const GameManager* manager = GameManager::Self(); manager && manager->phase == Phase::LEVEL_LOADED) {
        engine::Tweens::DelayedCall(StartCounterDelay, [this] { StartCounter(); });
    }
    StopListeningIntroComplete();
}

void GameType::StartCounter() {
    GameManager* manager = GameManager::Self();
    if (!manager) {
        return;
    }
    UITransition* transition = UITransition::Instance();
    RacePresentationServices& presentation = RacePresentationServices::Current();
    // Until the head-start explanation has been seen, the countdown starts without turning the
    // camera here.
    if (!PlayerDB::Misc().tutorialHeadStart) {
        if (transition) {
            transition->HideLetterBoxes(LetterBoxHideSeconds);
        }
        manager->ChangeGamePhase(Phase::COUNT_DOWN);
        return;
    }
    // The first-person view changes phase at once but turns the camera 0.3 seconds later, the same
    // HeadStartCoverDelay the transition gets as its delay. Changing one without the other would
    // show the turn or hold it back.
    if (PlayerDB::Settings().camAngle == CameraAngle::FPS) {
        if (transition) {
            transition->Reset();
            transition->Transition1_0(HeadStartCoverSeconds, HeadStartCoverDelay);
        }
        manager->ChangeGamePhase(Phase::COUNT_DOWN);
        // Turned while the screen is still covered.
        engine::Tweens::DelayedCall(HeadStartCoverDelay,
                                    [] { RacePresentationServices::Current().SetGameCameraAngle(); });
        return;
    }
    // The other camera angles need no cover: the camera is turned at once, before the phase
    // changes.
    if (transition) {
        transition->HideLetterBoxes(LetterBoxHideSeconds);
    }
    presentation.SetGameCameraAngle();
    manager->ChangeGamePhase(Phase::COUNT_DOWN);
}

void GameType::TransitionCountdown() {
    GameManager* manager = GameManager::Self();
    if (!manager) {
        return;
    }
    UITransition* transition = UITransition::Instance();
    if (transition) {
        transition->Transition1_0(TransitionCoverSeconds, TransitionCoverDelay);
    }
    // Both cases go to the countdown without waiting: either the camera is not to be turned yet,
    // or there is no cover to turn it under. In the second case it is still turned first if the
    // explanation was seen.
    if (!PlayerDB::Misc().tutorialHeadStart || !transition) {
        if (PlayerDB::Misc().tutorialHeadStart) {
            RacePresentationServices::Current().SetGameCameraAngle();
        }
        manager->ChangeGamePhase(Phase::COUNT_DOWN);
        return;
    }
    // The camera turns after 0.3 seconds, ahead of the 0.4 second delay given to the cover, and
    // only then does the phase change. The manager is looked up again because the one found above
    // may be gone by the time the call runs.
    engine::Tweens::DelayedCall(TransitionCameraDelay, [] {
        RacePresentationServices::Current().SetGameCameraAngle();
        if (GameManager* current = GameManager::Self()) {
            current->ChangeGamePhase(Phase::COUNT_DOWN);
        }
    });
}

// With the overlay open no countdown is started here; that is left to the explanation.
void GameType::TutorialOrTransitionCountdown() {
    StopListeningIntroComplete();
    RaceHudServices& hud = RaceHudServices::Current();
    if (hud.GameTypeTutorialOpen()) {
        hud.StartGameTypeTutorial(true, nullptr);
        return;
    }
    TransitionCountdown();
}

void GameType::ResumePlayerSound() {
    if (RacerPlayer* player = RacerPlayer::Existing()) {
        player->SetSoundPaused(false);
    }
}

bool GameType::PhaseIs(Phase phase) {
    const GameManager* manager = GameManager::Self();
    return manager && manager->phase == phase;
}

// The test for START makes a late or repeated finish signal harmless, because FINISH is entered
// only from a running race.
void GameType::FinishWhileRacing() {
    GameManager* manager = GameManager::Self();
    if (manager && manager->phase == Phase::START) {
        manager->ChangeGamePhase(Phase::FINISH);
    }
}

int GameType::MinWinRank() {
    return RaceModeSeam::current ? RaceModeSeam::current->GetMinWinRank() : 1;
}

void GameType::KillPending(const engine::TweenRef& tween) {
    if (engine::Tween* pending = tween.Get()) {
        pending->Kill();
    }
}

void GameType::SetRivalSoundsPaused(bool paused) {
    for (Racer* racer : GetRacers()) {
        if (racer && !racer->IsPlayer()) {
            racer->SetSoundPaused(paused);
        }
    }
}

// Expects the list sorted by the caller, best racer first, and without null entries, since each is
// dereferenced. With a minimum winning rank of 2 and three racers, places 1 and 2 stay in and
// place 3 is marked eliminated.
void GameType::RankRacers(bool forceFinish, void (*endRace)(Racer&), const engine::TweenRef& timeout) {
    std::vector<Racer*>& list = GetRacers();
    winner = list.empty() ? nullptr : list.front();
    const int minWinRank = MinWinRank();
    bool allFinished = true;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Racer& racer = *list[i];
        const int place = static_cast<int>(i) + 1;
        racer.rank = place;
        // The rank is written before endRace runs and IsEliminated after it, so endRace may read
        // the new rank but not the new elimination mark. A racer ended here need not count in
        // allFinished, as forceFinish alone opens the closing block.
        if (forceFinish && !racer.FinishState()) {
            endRace(racer);
        } else {
            allFinished = allFinished && racer.FinishState();
        }
        racer.IsEliminated = place > minWinRank;
    }
    // A single racer still driving in an unforced ranking leaves the timeout and the callback in
    // place for the next call.
    if (forceFinish || allFinished) {
        KillPending(timeout);
        // Moved out and cleared before it is called, so a handler that ranks again cannot run it
        // twice, and one that sets a new callback does not lose it.
        Callback<> finished = std::move(OnAllRacersFinished);
        OnAllRacersFinished.Clear();
        finished();
    }
}

void GameType::OnFinishUI() {
    if (closeIngameUiDelay > 0.0f) {
        engine::Tweens::DelayedCall(closeIngameUiDelay, [this] { ShowFinishUI(); });
    } else {
        ShowFinishUI();
    }
}

// Leaves the settings, targetLaps, the scene objects and the racer list itself alone; the racers
// in an existing list only have their cars readied.
void GameType::ClearResults() {
    score = 0;
    chapter = nullptr;
    winner = nullptr;
    OnAllRacersFinished.Clear();
    isTutorialGame = false;
    // Set directly, because SetTargetScore ignores a 0.
    targetScore = 0;
    xp = 0;
    raceResult = RaceResult::Draw;
    if (racers) {
        ClearRacers(*racers);
    }
}

// The racers are cleared before the list goes, as the list holds the pointers needed to reach
// them. It does not own them: dropping it frees no racer, and the next GetRacers starts a new one
// with the player.
void GameType::Reset() {
    ClearResults();
    if (racers) {
        for (Racer* racer : *racers) {
            if (racer) {
                racer->ClearResults();
            }
        }
        racers.reset();
    }
    // Covers the player when there was no list or he was not in it; otherwise his results are
    // simply cleared a second time.
    if (RacerPlayer* player = RacerPlayer::Existing()) {
        player->ClearResults();
    }
}

} // namespace Module::Core
