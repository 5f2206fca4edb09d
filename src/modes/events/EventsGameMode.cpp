/*
 * Drives the races of one event as a game mode. Create puts the event and its next race index on
 * the mode held by the mode database and announces the new mode. OnCreated then sets up the race
 * type for that race, and the later callbacks pass loading, countdown, start, updates and finish
 * on to it. Clear ends a run but keeps the event, while Reset drops it, so anything that must last
 * from race to race belongs in the first and not the second. Questions about the event are relayed
 * to it, with a neutral answer when none is set.
 */
#include "modes/events/EventsGameMode.h"

#include "cars/catalogue/Car.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerMiscData.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "modes/ModeDB.h"
#include "modes/events/Event.h"
#include "modes/services/ModesHudServices.h"
#include "race/flow/ChapterVariant.h"
#include "race/flow/GameManager.h"
#include "race/racers/RacerPlayer.h"
#include "race/types/Drift.h"
#include "race/types/GameType.h"
#include "race/types/VS.h"
#include "ui/overlays/UITransition.h"

namespace Module::Core {

namespace {

constexpr float MatchTransitionSeconds = 0.3f;
constexpr float MatchTransitionDelay = 0.3f;

} // namespace

void from_json(const engine::Json& json, RaceReward& reward) {
    // A missing amount keeps the value the reward already has, which is 0 for a new one.
    reward.gold = engine::JsonValue(json, "gold", reward.gold);
    reward.cash = engine::JsonValue(json, "cash", reward.cash);
}

bool EventsGameMode::Deserialize(const engine::Json& data) {
    if (!GameMode::Deserialize(data)) {
        return false;
    }
    vsRewards = engine::JsonValue(data, "vsRewards", RaceReward{});
    championshipRewards = engine::JsonValue(data, "championshipRewards", RaceReward{});
    driftRewards = engine::JsonValue(data, "driftRewards", RaceReward{});
    // The spelling of this key is the one the data uses. Changing it on one side only would leave
    // the rallycross pay at zero, with no error.
    rxRewaards = engine::JsonValue(data, "rxRewaards", RaceReward{});
    enduranceRewards = engine::JsonValue(data, "enduranceRewards", RaceReward{});
    ReadEventLayouts(data);
    return true;
}

EventsGameMode* EventsGameMode::GetInstance() {
    return ModeDB::GetGameMode<EventsGameMode>();
}

bool EventsGameMode::Create(Event* ev) {
    EventsGameMode* mode = GetInstance();
    // Checked before anything is torn down, so a failed call leaves the current mode run as it
    // was.
    if (mode == nullptr || ev == nullptr) {
        engine::Log::Error("The event cannot start: {}",
                           mode ? "no event was given" : "the mode database has no events mode");
        return false;
    }
    RaceModeSeam::Delete();
    // Reset clears the event and the race index, so it has to come before they are set below.
    mode->Reset();
    // The mode does not own the event. The event must outlive its use here, so a list that holds
    // it must not be refilled meanwhile.
    mode->currentEvent = ev;
    ev->PrepareEvent();
    mode->raceIndex = ev->GetNextRaceIndex();
    mode->requiredCarLevel = 0;
    mode->currentGameTypeSettings = mode->GetGametypeSettings(ev->GetGameType());
    // Set before the phase change, so that whatever reacts to MODE_CREATED already finds this mode
    // as the current one.
    current = mode;
    if (GameManager* manager = Manager()) {
        manager->ChangeGamePhase(Phase::MODE_CREATED);
    }
    return true;
}

Cars::CarGroup EventsGameMode::GetCarGroup() const {
    // Without an event the answer is CLASSIC, which a caller cannot tell from a real classic
    // event.
    return currentEvent ? currentEvent->carGroup : Cars::CarGroup::CLASSIC;
}

bool EventsGameMode::ShowTutorialForVS() const {
    return !PlayerDB::Misc().tutorial_EventsVS;
}

void EventsGameMode::ForgetAllRacersFinished() {
    // Does nothing without a race type, so it can be called at any stage of a run.
    if (GameType* type = CurrentGameType()) {
        type->OnAllRacersFinished.Remove(this, &EventsGameMode::OnAllRacersFinished);
    }
}

void EventsGameMode::Reset() {
    ForgetAllRacersFinished();
    GameMode::Reset();
    raceIndex = 0;
    isLastRace = false;
    currentEvent = nullptr;
    currentRace = nullptr;
    playerRank = 0;
    eliminatedParticipants.clear();
}

void EventsGameMode::Clear() {
    // The event and its race index stay for the next mode run.
    const int keptRaceIndex = raceIndex;
    GameMode::Clear();
    // Put back over whatever the base Clear left in the index, so that OnCreated finds the right
    // race.
    raceIndex = keptRaceIndex;
    eliminatedParticipants.clear();
    ForgetAllRacersFinished();
    isLastRace = false;
    playerRank = 0;
    raceResult = RaceResult::Draw;
    // Only the pointer goes; OnCreated looks the race up again from the event and the kept index.
    currentRace = nullptr;
}

void EventsGameMode::OnCreated() {
    GameType* type = CurrentGameType();
    currentRace = currentEvent ? currentEvent->GetRace(raceIndex) : nullptr;
    requiredCarLevel = 0;
    if (type == nullptr) {
        engine::Log::Error("The event's race type has no settings in the events mode");
        return;
    }
    // The track and the laps are set before the race type's own OnCreated runs, so it can build on
    // them. Without a race the type keeps the track and laps it had.
    if (currentRace != nullptr) {
        type->chapter = currentRace->raceTrack;
        type->SetTargetLaps(currentRace->laps);
    }
    if (Drift* drift = AsDriftGameType()) {
        // Drift races in events are decided by points, whatever the race type's settings say.
        drift->winStateBasedOn = WinStateBasedOn::Points;
    }
    type->OnCreated();
}

void EventsGameMode::OnLevelLoading() {
    GameMode::OnLevelLoading();
    if (GameType* type = CurrentGameType()) {
        type->LevelLoading();
    }
}

void EventsGameMode::OnLevelLoaded() {
    if (GameType* type = CurrentGameType()) {
        type->LevelLoaded();
    }
}

void EventsGameMode::OnCountDown() {
    if (GameType* type = CurrentGameType()) {
        type->OnCountDown();
    }
}

void EventsGameMode::OnStart() {
    GameType* type = CurrentGameType();
    if (type == nullptr) {
        return;
    }
    type->OnStart();
    if (type->waitRivalsForFinish) {
        // Removing first keeps a second start from subscribing twice, which would report the
        // finish twice.
        ForgetAllRacersFinished();
        type->OnAllRacersFinished.Add(this, &EventsGameMode::OnAllRacersFinished);
    }
}

void EventsGameMode::OnAllRacersFinished() {
    // Reached only for race types that wait for the rivals, as OnStart subscribes for no others.
    ModesHudServices::Current().AllRacersFinished();
    if (GameManager* manager = Manager()) {
        manager->StopUpdate();
    }
}

void EventsGameMode::ShowFinishUI() {
    FixTime();
    if (GameType* type = CurrentGameType()) {
        type->OnFinishUI();
    }
}

void EventsGameMode::OnUpdate(float deltaTime) {
    GameMode::OnUpdate(deltaTime);
    if (GameType* type = CurrentGameType()) {
        type->OnUpdate(deltaTime);
    }
}

void EventsGameMode::LOAD_MENU() {
    GameMode::LOAD_MENU();
    if (GameType* type = CurrentGameType()) {
        type->LoadMenu();
    }
}

void EventsGameMode::SetDifficulty() {
    // Without an event the difficulty stays as it was.
    if (currentEvent != nullptr) {
        SetDifficulty(currentEvent->GetRequiredCarLevel());
    }
}

IEvent* EventsGameMode::GetCurrentEvent() {
    return currentEvent;
}

void EventsGameMode::Load() {
    // A versus race shows the match screen first and returns, so this call does not start level
    // loading for it. The transition is optional: without one the match is still shown.
    if (VS* versus = AsVSGameType()) {
        if (UITransition* transition = UITransition::Instance()) {
            transition->Transition1_0(MatchTransitionSeconds, MatchTransitionDelay);
        }
        versus->ShowMatch();
        return;
    }
    if (GameManager* manager = Manager()) {
        manager->ChangeGamePhase(Phase::LEVEL_LOADING);
    }
}

int EventsGameMode::GetRaceBestScore(int raceInd) {
    return currentEvent ? currentEvent->GetRaceBestScore(raceInd) : 0;
}

bool EventsGameMode::IsLeaderboardActive() {
    // The event needs a board and must also have been played, so a new event shows no leaderboard
    // before its first entry in the player's data.
    return currentEvent && currentEvent->HasLeaderboard() && PlayerDB::Games().IsPlayedEvent(currentEvent->id);
}

::Leaderboard* EventsGameMode::GetCurrentLeaderboard() {
    return currentEvent ? currentEvent->GetLeaderboard() : nullptr;
}

bool EventsGameMode::IsEventComplete() {
    return currentEvent && currentEvent->IsCompleted();
}

int EventsGameMode::GetDistanceTraveled() {
    int distance = 0;
    if (currentEvent != nullptr) {
        // Adds the track lengths of all the event's races, finished or not, without multiplying by
        // their laps. A race without a track adds 0: lengths of 1000, none and 1500 give 2500.
        for (const EventRace& race : currentEvent->races) {
            distance += race.raceTrack ? race.raceTrack->GetLength() : 0;
        }
    }
    return distance;
}

void EventsGameMode::LeaveEvent() {
    if (currentEvent != nullptr) {
        currentEvent->Leave();
    }
}

int EventsGameMode::GetEventCarId() {
    // Here -1 stands for no event, while the rank and score queries below use 0.
    return currentEvent ? currentEvent->GetEventCarId() : -1;
}

int EventsGameMode::GetPlayerRankOnRace(int raceInd) {
    return currentEvent ? currentEvent->GetPlayerRankOnRace(raceInd) : 0;
}

int EventsGameMode::GetPlayerTotalScore() {
    return currentEvent ? currentEvent->GetPlayerTotalScoreOnEvent() : 0;
}

Difficulty EventsGameMode::EventDifficulty() const {
    const RacerPlayer* player = RacerPlayer::Existing();
    // Without a player or a car there is no level to compare, so the mode's own difficulty is
    // used.
    if (player == nullptr || player->car == nullptr) {
        return difficulty;
    }
    const int upgrade = player->car->GetUpgradeLevel();
    const int required = requiredCarLevel;
    // Compares the car's upgrade level with the level required. For a required level of 5, a car
    // at 6 or more gets Easy, at 5 Medium, at 4 Hard, and at 3 or less Imposible.
    if (upgrade > required) {
        return Difficulty::Easy;
    }
    if (upgrade == required) {
        return Difficulty::Medium;
    }
    return required - upgrade == 1 ? Difficulty::Hard : Difficulty::Imposible;
}

} // namespace Module::Core
