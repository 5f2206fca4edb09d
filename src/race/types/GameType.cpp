#include "race/types/GameType.h"

#include "engine/tween/Tweens.h"
#include "foundation/utils/SearchUtil.h"
#include "race/racers/RacerPlayer.h"
#include "race/track/ModeSceneObjects.h"

#include <algorithm>

namespace Module::Core {

RacerPlayer& GameType::Player() {
    return RacerPlayer::Current();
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
    GetRacers();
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
