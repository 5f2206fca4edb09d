#include "race/types/GameType.h"

#include "cars/race/SpawnPlace.h"
#include "data/PlayerDB.h"
#include "data/settings/DefaultSettings.h"
#include "engine/core/Json.h"
#include "engine/core/JsonEnum.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/tween/Tweens.h"
#include "foundation/events/Callbacks.h"
#include "foundation/utils/SearchUtil.h"
#include "race/flow/GameManager.h"
#include "race/flow/RaceHudServices.h"
#include "race/flow/RacePresentationServices.h"
#include "race/racers/RacerPlayer.h"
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
    tutorialPrefabUI = ReadTemplate(data, "tutorialPrefabUI", tutorialPrefabUI);
    closeIngameUiDelay = engine::JsonValue(data, "closeIngameUiDelay", closeIngameUiDelay);
    ingameMenu = ReadTemplate(data, "ingameMenu", ingameMenu);
    ingameMenu_iPhone = ReadTemplate(data, "ingameMenu_iPhone", ingameMenu_iPhone);
    finishMenu = ReadTemplate(data, "finishMenu", finishMenu);
    cameraFollowStyle = engine::ReadEnum(data, "cameraFollowStyle", CameraFollowStyleNames, cameraFollowStyle);
    introMode = engine::ReadEnum(data, "introMode", IntroModeNames, introMode);
    finishStyle = engine::ReadEnum(data, "finishStyle", FinishStyleNames, finishStyle);
    turboModuleEnabled = engine::JsonValue(data, "turboModuleEnabled", turboModuleEnabled);
    driftModuleEnabled = engine::JsonValue(data, "driftModuleEnabled", driftModuleEnabled);
    driftModuleIsStandart = engine::JsonValue(data, "driftModuleIsStandart", driftModuleIsStandart);
    hiSpeedModuleEnabled = engine::JsonValue(data, "hiSpeedModuleEnabled", hiSpeedModuleEnabled);
    speedBasedMotionBlur = engine::JsonValue(data, "speedBasedMotionBlur", speedBasedMotionBlur);
    SetTargetLaps(engine::JsonValue(data, "targetLaps", targetLaps));
    return true;
}

RacerPlayer& GameType::Player() {
    return RacerPlayer::Current();
}

std::string GameType::GetName(const GameType* type) {
    return Strings::Localize(type ? type->NameKey() : "Versus.Title");
}

const engine::Prefab* GameType::GetIngameMenu() const {
    return ingameMenu_iPhone && DefaultSettings::IsIPhone() ? ingameMenu_iPhone : ingameMenu;
}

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

void GameType::LevelLoaded() {
    ActivateSceneObjects();
}

void GameType::LevelLoading() {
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
    const Spawnpoint* spawnpoint = sceneObjects ? sceneObjects->GetSpawnpoint() : nullptr;
    Player().PrepareForGame(spawnpoint ? spawnpoint->Place() : SpawnPlace{});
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

void GameType::ListenIntroComplete() {
    Callbacks::onGameIntroComplete.Remove(this, &GameType::IntroComplete);
    Callbacks::onGameIntroComplete.Add(this, &GameType::IntroComplete);
}

void GameType::IntroComplete() {
    RaceHudServices& hud = RaceHudServices::Current();
    if (hud.GameTypeTutorialOpen()) {
        hud.StartGameTypeTutorial(true, nullptr);
    } else if (const GameManager* manager = GameManager::Self(); manager && manager->phase == Phase::LEVEL_LOADED) {
        engine::Tweens::DelayedCall(StartCounterDelay, [this] { StartCounter(); });
    }
    Callbacks::onGameIntroComplete.Remove(this, &GameType::IntroComplete);
}

void GameType::StartCounter() {
    GameManager* manager = GameManager::Self();
    if (!manager) {
        return;
    }
    UITransition* transition = UITransition::Instance();
    RacePresentationServices& presentation = RacePresentationServices::Current();
    if (!PlayerDB::Misc().tutorialHeadStart) {
        if (transition) {
            transition->HideLetterBoxes(LetterBoxHideSeconds);
        }
        manager->ChangeGamePhase(Phase::COUNT_DOWN);
        return;
    }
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
    if (transition) {
        transition->HideLetterBoxes(LetterBoxHideSeconds);
    }
    presentation.SetGameCameraAngle();
    manager->ChangeGamePhase(Phase::COUNT_DOWN);
}

void GameType::ResumePlayerSound() {
    if (RacerPlayer* player = RacerPlayer::Existing()) {
        player->SetSoundPaused(false);
    }
}

void GameType::OnFinishUI() {
    if (closeIngameUiDelay > 0.0f) {
        engine::Tweens::DelayedCall(closeIngameUiDelay, [this] { ShowFinishUI(); });
    } else {
        ShowFinishUI();
    }
}

void GameType::ClearResults() {
    score = 0;
    chapter = nullptr;
    winner = nullptr;
    OnAllRacersFinished.Clear();
    isTutorialGame = false;
    targetScore = 0;
    xp = 0;
    raceResult = RaceResult::Draw;
    if (racers) {
        ClearRacers(*racers);
    }
}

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
    if (RacerPlayer* player = RacerPlayer::Existing()) {
        player->ClearResults();
    }
}

} // namespace Module::Core
