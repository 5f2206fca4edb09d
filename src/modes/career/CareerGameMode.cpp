/*
 * Starts career events, passes the race phases on to the current race type and answers questions
 * about the event being played. Create makes the mode current and fills in season, event and race;
 * OnCreated then caches the event pointer. The queries that go through season look the event up by
 * eventIndex and give a neutral value when season is null, while GetCarGroup and GetGoalsNum read
 * the cached careerEvent and fall back to defaults until it is set. Reset forgets the whole event,
 * Clear only the state of the race just run.
 */
#include "modes/career/CareerGameMode.h"

#include "cars/catalogue/Car.h"
#include "data/PlayerDB.h"
#include "data/records/CareerEventData.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerMiscData.h"
#include "data/records/VehicleData.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "modes/ModeDB.h"
#include "modes/career/CareerEvent.h"
#include "modes/career/CareerSeason.h"
#include "modes/services/ModesHudServices.h"
#include "race/flow/ChapterDB.h"
#include "race/flow/ChapterVariant.h"
#include "race/flow/GameManager.h"
#include "race/racers/RacerPlayer.h"
#include "race/types/GameType.h"
#include "race/types/VS.h"
#include "ui/overlays/UITransition.h"
#include "ui/services/StoreServices.h"

#include <exception>

namespace Module::Core {

namespace {

// Given twice to the transition that Load starts before the versus match is shown.
constexpr float TransitionSeconds = 0.3f;

} // namespace

bool CareerGameMode::Deserialize(const engine::Json& data) {
    // The return value is the base reader's alone; what ReadSeasons finds does not change it.
    ReadSeasons(data);
    return GameMode::Deserialize(data);
}

CareerGameMode* CareerGameMode::GetInstance() {
    return ModeDB::GetGameMode<CareerGameMode>();
}

// The mode and the event are both looked up before the running mode is deleted, so a missing one
// leaves the current run as it was. An exception from any step is logged and answered with false.
bool CareerGameMode::Create(CareerSeason* season, int eventIndex) {
    try {
        CareerGameMode* mode = GetInstance();
        if (mode == nullptr) {
            engine::Log::Error("The career cannot start: the mode database has no career mode");
            return false;
        }
        CareerEvent* ev = season ? season->GetEvent(eventIndex) : nullptr;
        if (ev == nullptr) {
            engine::Log::Error("The career cannot start: its season has no event {}", eventIndex);
            return false;
        }
        RaceModeSeam::Delete();
        current = mode;
        // Has to come before the assignments below, because it nulls season and sets eventIndex
        // and raceIndex to 0.
        mode->Reset();
        mode->season = season;
        mode->eventIndex = eventIndex;
        mode->raceIndex = season->GetNextRaceIndex(eventIndex);
        mode->requiredCarLevel = ev->GetRequiredCarLevel();
        mode->currentGameTypeSettings = mode->GetGametypeSettings(ev->GetGameType());
        // The phase changes last, so whatever reacts to MODE_CREATED finds season, race, level and
        // settings filled in. careerEvent is not assigned in this method; OnCreated or the first
        // CachedEvent call sets it.
        if (GameManager* manager = Manager()) {
            manager->ChangeGamePhase(Phase::MODE_CREATED);
        }
        return true;
    } catch (const std::exception& error) {
        engine::Log::Error("The career cannot start: {}", error.what());
        return false;
    }
}

// Does not call Reset itself. The required level is taken only if season and eventIndex still lead
// to an event; otherwise requiredCarLevel keeps its value.
CareerGameMode* CareerGameMode::Create(GameType* gameType) {
    CareerGameMode* mode = GetInstance();
    if (mode == nullptr) {
        return nullptr;
    }
    RaceModeSeam::Delete();
    current = mode;
    mode->currentGameTypeSettings = mode->GetGametypeSettings(gameType);
    if (IEvent* ev = mode->GetCurrentEvent()) {
        mode->requiredCarLevel = ev->GetRequiredCarLevel();
    }
    return mode;
}

// Compares with the laps of the current race: a race of 3 laps answers true for 3 and false for 4.
// Without a race the answer is false.
bool CareerGameMode::ForceRepair(int repairGamesNum) {
    return currentRace != nullptr && currentRace->laps >= repairGamesNum;
}

std::string CareerGameMode::ModeEventLocation() const {
    // No race type gives an empty string, which differs from "career_go", the answer for a type
    // that matches none of the tests below.
    if (CurrentGameType() == nullptr) {
        return {};
    }
    if (IsVSGameType()) {
        return "career_vs_go";
    }
    if (IsDriftGameType()) {
        return "career_drift_go";
    }
    if (IsChampionshipGameType()) {
        return "career_champ_go";
    }
    if (IsRallycrossGameType()) {
        return "career_rallycross_go";
    }
    if (IsTimeTrialGameType()) {
        return "career_timetrial_go";
    }
    return IsEnduranceGameType() ? "career_endurance_go" : "career_go";
}

// Reads only the cached event, since a const method cannot call CachedEvent. Until the cache is
// filled the answer is CLASSIC.
Cars::CarGroup CareerGameMode::GetCarGroup() const {
    return careerEvent ? careerEvent->carGroup : Cars::CarGroup::CLASSIC;
}

bool CareerGameMode::ShowTutorialForVS() const {
    return !PlayerDB::Misc().tutorial_CareerVS;
}

void CareerGameMode::Reset() {
    // Create calls Reset before it replaces currentGameTypeSettings, so the finish callback is
    // taken off the race type of the run that ends.
    if (GameType* type = CurrentGameType()) {
        type->OnAllRacersFinished.Clear();
    }
    GameMode::Reset();
    season = nullptr;
    eventIndex = 0;
    careerEvent = nullptr;
    isLastRace = false;
    playerRank = 0;
    raceIndex = 0;
    raceResult = RaceResult::Draw;
    currentRace = nullptr;
    eliminatedParticipants.clear();
}

// Unlike Reset, the lines here leave season, eventIndex, careerEvent and raceIndex alone, so the
// event can go on with another race.
void CareerGameMode::Clear() {
    GameMode::Clear();
    eliminatedParticipants.clear();
    if (GameType* type = CurrentGameType()) {
        type->OnAllRacersFinished.Clear();
    }
    isLastRace = false;
    playerRank = 0;
    raceResult = RaceResult::Draw;
    currentRace = nullptr;
}

void CareerGameMode::OnCreated() {
    if (GameType* type = CurrentGameType()) {
        type->OnCreated();
    }
    // The cast holds because GetCurrentEvent of this class hands out a CareerEvent or null. A
    // different event type returned there would break it.
    careerEvent = static_cast<CareerEvent*>(GetCurrentEvent());
}

void CareerGameMode::OnLevelLoading() {
    GameMode::OnLevelLoading();
    if (GameType* type = CurrentGameType()) {
        type->LevelLoading();
    }
}

void CareerGameMode::OnLevelLoaded() {
    if (GameType* type = CurrentGameType()) {
        type->LevelLoaded();
    }
}

void CareerGameMode::OnCountDown() {
    if (GameType* type = CurrentGameType()) {
        type->OnCountDown();
    }
}

void CareerGameMode::OnStart() {
    GameType* type = CurrentGameType();
    if (type == nullptr) {
        return;
    }
    type->OnStart();
    // Only a race type that waits for its rivals gets the callback that ends the update. It is
    // bound to this mode, and Reset and Clear take it off again.
    if (type->waitRivalsForFinish) {
        type->OnAllRacersFinished = Callback<>(this, &CareerGameMode::AllRacersFinished);
    }
}

void CareerGameMode::AllRacersFinished() {
    ModesHudServices::Current().AllRacersFinished();
    if (GameManager* manager = Manager()) {
        manager->StopUpdate();
    }
}

void CareerGameMode::OnUpdate(float deltaTime) {
    GameMode::OnUpdate(deltaTime);
    if (GameType* type = CurrentGameType()) {
        type->OnUpdate(deltaTime);
    }
}

void CareerGameMode::ShowFinishUI() {
    FixTime();
    if (GameType* type = CurrentGameType()) {
        type->OnFinishUI();
    }
}

// The first finished race sets pathToGloryPlayed, whether or not the event is complete. The ad and
// the win counters below are touched only once the event is complete.
void CareerGameMode::FINISH() {
    PlayerGameData& games = PlayerDB::Games();
    if (!games.pathToGloryPlayed) {
        games.pathToGloryPlayed = true;
    }
    GameMode::FINISH();
    if (!IsEventComplete()) {
        return;
    }
    UiStoreServices::Current().LoadRewardedAd(AdPlacement::PremiumBox, false);
    const Cars::Car* car = Player().car;
    if (car == nullptr) {
        return;
    }
    VehicleData& data = car->Data();
    // Completing the event starts the used car's career win count for this race type again from 0.
    // The other race types have no counter to reset here.
    if (IsVSGameType()) {
        data.vsCareerWins = 0;
    } else if (IsRallycrossGameType()) {
        data.rxCareerWins = 0;
    } else if (IsEnduranceGameType()) {
        data.enduranceCareerWins = 0;
    }
}

void CareerGameMode::LOAD_MENU() {
    GameMode::LOAD_MENU();
    if (GameType* type = CurrentGameType()) {
        type->LoadMenu();
    }
}

// Hands the event's level to the base overload, which stays visible through the using-declaration
// in the class. Without an event the difficulty is left unchanged.
void CareerGameMode::SetDifficulty() {
    if (IEvent* ev = GetCurrentEvent()) {
        SetDifficulty(ev->GetRequiredCarLevel());
    }
}

// A map rank of 0 is returned as it is; FinishLeaderboardRace reads that value as no rank being
// asked for.
int CareerGameMode::GetMinWinRank() const {
    return currentRace ? currentRace->map.rank : 1;
}

int CareerGameMode::GetGoalsNum() const {
    return careerEvent ? static_cast<int>(careerEvent->goals.size()) : 0;
}

// A cached pointer wins even if eventIndex has changed since, so a change of event must clear
// careerEvent, as Reset does.
CareerEvent* CareerGameMode::CachedEvent() {
    if (careerEvent == nullptr && season != nullptr) {
        careerEvent = season->GetEvent(eventIndex);
    }
    return careerEvent;
}

// Looks the event up afresh on each call instead of using careerEvent, so it follows eventIndex at
// once.
IEvent* CareerGameMode::GetCurrentEvent() {
    return season ? season->GetEvent(eventIndex) : nullptr;
}

// A versus race shows its match first and does not enter LEVEL_LOADING here; other race types go
// straight to loading.
void CareerGameMode::Load() {
    if (!IsVSGameType()) {
        if (GameManager* manager = Manager()) {
            manager->ChangeGamePhase(Phase::LEVEL_LOADING);
        }
        return;
    }
    if (UITransition* transition = UITransition::Instance()) {
        transition->Transition1_0(TransitionSeconds, TransitionSeconds);
    }
    AsVSGameType()->ShowMatch();
}

// PrepareTarget takes -1 as the sign that there is no score and rebuilds the board.
int CareerGameMode::GetRaceBestScore(int raceInd) {
    return season ? season->GetRaceBestScore(eventIndex, raceInd) : -1;
}

// Championship and drift events ask the season whether the board can be shown. For other race
// types it is active even without a season.
bool CareerGameMode::IsLeaderboardActive() {
    if (IsChampionshipGameType() || IsDriftGameType()) {
        return season && season->CanShowLeaderboard(eventIndex);
    }
    return true;
}

::Leaderboard* CareerGameMode::GetCurrentLeaderboard() {
    return season ? season->GetLeaderboard(eventIndex) : nullptr;
}

bool CareerGameMode::IsEventComplete() {
    return season && season->IsEventCompleted(eventIndex);
}

// Sums the tracks stored in the event's record or, if none are stored, the tracks of the event's
// races. Two recorded tracks of lengths 1200 and 800 give 2000; laps are not multiplied in.
int CareerGameMode::GetDistanceTraveled() {
    const CareerEventData* record = season ? season->GetEventData(eventIndex) : nullptr;
    int distance = 0;
    if (record && !record->tracks.empty()) {
        for (const std::int32_t id : record->tracks) {
            if (const Chapters::ChapterVariant* track = Chapters::ChapterDB::GetChapterVariantById(id)) {
                distance += track->GetLength();
            }
        }
        // Returns even when no recorded id was found and the sum is 0; the event's own races are
        // used only for an empty record.
        return distance;
    }
    if (const CareerEvent* ev = season ? season->GetEvent(eventIndex) : nullptr) {
        for (const EventRace& race : ev->races) {
            distance += race.raceTrack ? race.raceTrack->GetLength() : 0;
        }
    }
    return distance;
}

void CareerGameMode::LeaveEvent() {
    if (season) {
        season->ResetEventData(eventIndex);
    }
}

int CareerGameMode::GetEventCarId() {
    return season ? season->GetEventCarId(eventIndex) : -1;
}

int CareerGameMode::GetPlayerRankOnRace(int raceInd) {
    return season ? season->GetPlayerRankOnRaceFromBoard(eventIndex, raceInd) : 0;
}

int CareerGameMode::GetPlayerTotalScore() {
    return season ? season->GetPlayerTotalScoreOnEvent(eventIndex) : 0;
}

// Reports failure only when missed goals are what stands in the way. Rank 2 with open goals gives
// false, because the place was already missed; rank 1 with open goals gives true. Rank 0, the
// value after Reset, also reaches the goal test.
bool CareerGameMode::GoalsFailed() {
    if (IsEventComplete() || playerRank > 1) {
        return false;
    }
    return !GoalsMet();
}

// An event without goals counts as met here, which is why FinishLeaderboardRace tests for an empty
// list itself. The score is only an output the season call requires and is not used.
bool CareerGameMode::GoalsMet() const {
    const CareerEvent* ev = season ? season->GetEvent(eventIndex) : nullptr;
    if (ev == nullptr) {
        return false;
    }
    for (const EventGoal& goal : ev->goals) {
        std::int32_t score = 0;
        if (!season->GetGoalState(eventIndex, goal, score)) {
            return false;
        }
    }
    return true;
}

// Compares the required level with the car's upgrade level. For a required level of 3, an upgrade
// level of 3 is Medium, 2 is Hard and 1 is Imposible; a car above the requirement is Easy. Without
// a player car the mode's stored difficulty is returned.
Difficulty CareerGameMode::EventDifficulty() const {
    const RacerPlayer* player = RacerPlayer::Existing();
    if (player == nullptr || player->car == nullptr) {
        return difficulty;
    }
    const int upgrade = player->car->GetUpgradeLevel();
    const int required = requiredCarLevel;
    if (required < upgrade) {
        return Difficulty::Easy;
    }
    if (required == upgrade) {
        return Difficulty::Medium;
    }
    return required - upgrade == 1 ? Difficulty::Hard : Difficulty::Imposible;
}

} // namespace Module::Core
