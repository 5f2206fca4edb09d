/*
 * Runs a lap race of the player against rivals, ranked by finish and time. The racer list holds
 * plain pointers to the player and to rivals created by the rivals pool, so the list and the pool
 * must change together. During the race a timer refreshes the player's estimated place, while lap
 * events count finishers and sort the list. The player's finish fixes score and result, and a
 * delayed call closes the ranking if rivals are still driving. The last methods keep win streaks
 * and difficulties on the player's car record, separately for career and events.
 */
#include "race/types/Endurance.h"

#include "cars/controller/Driver.h"
#include "cars/race/SpawnPlace.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerMiscData.h"
#include "data/records/VehicleData.h"
#include "engine/core/Json.h"
#include "engine/tween/Tweens.h"
#include "foundation/utils/TimeUtil.h"
#include "race/flow/GameManager.h"
#include "race/flow/RaceModeSeam.h"
#include "race/racers/RacerPlayer.h"
#include "race/racers/RacerRival.h"
#include "race/services/RaceHudServices.h"
#include "race/services/RacePresentationServices.h"
#include "race/types/RaceTargets.h"
#include "race/types/WinStreak.h"

#include <algorithm>
#include <tuple>

namespace Module::Core {

using OstrelLib::Utils::TimeUtil;

bool Endurance::Deserialize(const engine::Json& data) {
    ghostPrefab = engine::JsonValue(data, "ghostPrefab", ghostPrefab);
    return GameType::Deserialize(data);
}

void Endurance::OnCreated() {
    winner = nullptr;
    targetScore = 1;
    score = 0;
    racers = std::make_unique<std::vector<Racer*>>();
    Player().ResetCar();
}

void Endurance::SetRacers(const std::vector<EventParticipant>& participants) {
    // The list is replaced before the pool releases its rivals, so it never keeps pointers to
    // released ones. The player is always first, whether or not a participant entry describes
    // them.
    racers = std::make_unique<std::vector<Racer*>>(std::vector<Racer*>{&Player()});
    rivals.ReleaseAll();
    for (const EventParticipant& participant : participants) {
        if (participant.isPlayer) {
            Player().SetRacerData(participant);
            continue;
        }
        RacerRival& rival = rivals.Create();
        rival.SetRacerData(participant);
        racers->push_back(&rival);
    }
}

void Endurance::LevelLoading() {
    GameType::LevelLoading();
    RaceTargets::SetPenaltyTimes(GetRacers(), chapter);
}

void Endurance::LevelLoaded() {
    // A target of zero is raised to one, the same value OnCreated sets.
    if (targetScore == 0) {
        targetScore = 1;
    }
    GameType::LevelLoaded();
    // Listening starts before the intro is played, so its completion cannot be missed.
    ListenIntroComplete();
    // The place is drawn once and shared by the whole field.
    const SpawnPlace place = DrawSpawnPlace();
    Player().PrepareForGame(place);
    Player().PlayIntro(PlayerIntroStartMs, PlayerIntroCompleteMs);
    int ghosts = 0;
    for (Racer* racer : GetRacers()) {
        if (!racer || racer == &Player()) {
            continue;
        }
        auto* rival = dynamic_cast<RacerRival*>(racer);
        if (ghostRivals && rival) {
            // The ghost number counts only prepared ghosts, from zero, so the player's entry in
            // the list leaves no gap.
            rival->PrepareGhostForGame(place, ghostPrefab, ghosts++);
        } else {
            racer->PrepareForGame(place);
        }
        racer->PlayIntro(0, 0);
    }
    TutorialOrLetterbox(TutorialCondition());
}

// True while the matching tutorial is unseen. Career has separate flags for its races at index 0
// and 1, and later races show none.
bool Endurance::TutorialCondition() const {
    const PlayerMiscData& misc = PlayerDB::Misc();
    if (RaceModeSeam::IsEventsMode()) {
        return !misc.tutorial_EventsEndurance;
    }
    if (RaceModeSeam::IsCareerMode()) {
        switch (RaceModeSeam::current->RaceIndex()) {
        case 0:
            return !misc.tutorial_CareerEndurance1;
        case 1:
            return !misc.tutorial_CareerEndurance2;
        default:
            return false;
        }
    }
    return false;
}

void Endurance::IntroComplete() {
    RaceHudServices& hud = RaceHudServices::Current();
    if (hud.GameTypeTutorialOpen()) {
        hud.StartGameTypeTutorial(true, nullptr);
    } else if (PhaseIs(Phase::LEVEL_LOADED)) {
        StartCounter();
    }
    StopListeningIntroComplete();
}

void Endurance::OnCountDown() {
    SetRivalSoundsPaused(true);
    engine::Tweens::DelayedCall(CounterDelay, [] { RaceHudServices::Current().ShowIngameMenu(); });
    RaceHudServices::Current().OpenCounter(CounterDelay, nullptr);
    RacePresentationServices::Current().SetGameCameraAngle();
}

void Endurance::OnStart() {
    winner = nullptr;
    for (Racer* racer : GetRacers()) {
        if (!racer) {
            continue;
        }
        racer->LapTriggerEvent.Add(this, &Endurance::OnLapTrigger);
        if (!racer->IsPlayer()) {
            racer->SetActive(true, Cars::Driver::AutoPilot);
        }
    }
}

void Endurance::OnUpdate(float deltaTime) {
    t += deltaTime;
    if (!(t > PlaceInterval)) {
        return;
    }
    // The timer restarts from zero and drops the excess, so updates are at least PlaceInterval
    // apart.
    t = 0.0f;
    EstimatePlayerPlace();
}

void Endurance::EstimatePlayerPlace() {
    playerProgress = Player().GetRealProgress();
    const std::vector<Racer*>& list = GetRacers();
    // A rival level with the player counts as ahead.
    const auto behind = std::count_if(list.begin(), list.end(), [this](const Racer* racer) {
        return racer && !racer->IsPlayer() && racer->GetRealProgress() < playerProgress;
    });
    // The list includes the player, so with four racers and two rivals behind the place is 4 - 2 =
    // 2. The lower bound of 1 covers an empty list.
    const int place = static_cast<int>(list.size()) - static_cast<int>(behind);
    Player().SetRank(std::max(place, 1));
}

void Endurance::OnLapTrigger(Racer* racer) {
    // The test is for equality, so a racer counts as finished on the target lap and not again on
    // laps beyond it.
    if (!racer || racer->laps != targetLaps) {
        return;
    }
    ++finishedRacers;
    if (!racer->IsPlayer()) {
        SortRacers(false);
        return;
    }
    // Outside the START phase the player's last lap is still counted but does not end the race
    // again.
    if (PhaseIs(Phase::START)) {
        OnPlayerFinished();
    }
}

void Endurance::OnPlayerFinished() {
    score = TimeUtil::ConvertToMS(Player().CurrentTime());
    // Sorting comes first because the rank read below depends on it.
    SortRacers(false);
    const bool eliminated = Player().rank > MinWinRank();
    Player().IsEliminated = eliminated;
    raceResult = eliminated ? RaceResult::Lost : RaceResult::Win;
    if (finishedRacers < static_cast<int>(racers->size())) {
        // With four racers and the player finishing second, 2 is below 4 and the call is
        // scheduled. The counts are checked again when it fires, as the remaining rivals may have
        // finished meanwhile.
        delayedGameOver = engine::Tweens::DelayedCall(RivalsTimeout, [this] {
            if (racers && !racers->empty() && finishedRacers < static_cast<int>(racers->size())) {
                SortRacers(true);
            }
        });
    }
    FinishWhileRacing();
}

void Endurance::SortRacers(bool forceFinish) {
    std::vector<Racer*>& list = GetRacers();
    // Stable: racers equal in every key keep their previous order. The list is reordered where it is, so a caller
    // holding it sees the ranking.
    std::stable_sort(list.begin(), list.end(), [](const Racer* a, const Racer* b) {
        // False sorts before true, so finished racers lead, then shorter times. Progress is
        // negated to put the greater one first: at equal times 0.8 comes before 0.6, since -0.8 is
        // less than -0.6.
        return std::make_tuple(!a->FinishState(), a->CurrentTime(), -a->GetRealProgress()) <
               std::make_tuple(!b->FinishState(), b->CurrentTime(), -b->GetRealProgress());
    });
    RankRacers(
        forceFinish, [](Racer& racer) { racer.SetRaceState(Cars::RaceState::Finished); }, delayedGameOver);
}

void Endurance::OnFinish() {
    // The time is taken here as well, so the score is set even when the finish did not come
    // through OnPlayerFinished.
    score = TimeUtil::ConvertToMS(Player().CurrentTime());
}

void Endurance::ShowFinishUI() {
    RaceHudServices& hud = RaceHudServices::Current();
    hud.ShowFinishMenu();
    hud.ShowFinishPanel(1.0f);
}

void Endurance::Reset() {
    GameType::Reset();
    finishedRacers = 0;
    playerProgress = 0.0f;
    // The pending call captures this object and would otherwise sort the racers of a race already
    // reset.
    KillPending(delayedGameOver);
    t = 0.0f;
    rivals.ReleaseAll();
}

// Without a record for the player's car the streak reads as zero, as does the difficulty below.
std::int16_t Endurance::GetWinData() {
    const VehicleData* record = WinStreak::PlayerCarRecord();
    return record ? WinStreak::PerMode<std::int16_t>(record->enduranceCareerWins, record->enduranceEventsWins)
                  : std::int16_t{0};
}

std::uint8_t Endurance::GetDifficultyData() {
    const VehicleData* record = WinStreak::PlayerCarRecord();
    return record ? WinStreak::PerMode<std::uint8_t>(record->lastCareerEnduranceDifficulty,
                                                     record->lastEventsEnduranceDifficulty)
                  : std::uint8_t{0};
}

void Endurance::SetWinData(RaceResult result, Difficulty difficulty) {
    VehicleData* record = WinStreak::PlayerCarRecord();
    if (!record) {
        return;
    }
    // The difficulty is stored whatever the result, while the streak is computed from its old
    // value and the result. In any other mode nothing is written.
    if (RaceModeSeam::IsEventsMode()) {
        record->lastEventsEnduranceDifficulty = static_cast<std::uint8_t>(difficulty);
        record->enduranceEventsWins = WinStreak::Next(record->enduranceEventsWins, result, -1);
    } else if (RaceModeSeam::IsCareerMode()) {
        record->lastCareerEnduranceDifficulty = static_cast<std::uint8_t>(difficulty);
        record->enduranceCareerWins = WinStreak::Next(record->enduranceCareerWins, result, -1);
    }
}

} // namespace Module::Core
