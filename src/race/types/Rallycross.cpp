/*
 * Runs a lap race from filling the racer list to judging the result. SetRacers joins the player
 * with rivals it owns, LevelLoaded places them and OnStart subscribes to their lap triggers.
 * OnUpdate re-ranks by progress until OnLapTrigger sees the player finished; DelayedFinish then
 * sorts by race time and gives unfinished rivals a timeout. The racer list holds plain pointers
 * into rivals, so the two have to be replaced or dropped together.
 */
#include "race/types/Rallycross.h"

#include "cars/race/SpawnPlace.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerMiscData.h"
#include "data/records/VehicleData.h"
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
#include <utility>

namespace Module::Core {

using OstrelLib::Utils::TimeUtil;

void Rallycross::OnCreated() {
    winner = nullptr;
    targetScore = 1;
    score = 0;
    racers = std::make_unique<std::vector<Racer*>>();
}

void Rallycross::SetRacers(const std::vector<EventParticipant>& participants) {
    // The fresh list comes first, so no entry still points at a rival when ReleaseAll frees it.
    racers = std::make_unique<std::vector<Racer*>>();
    rivals.ReleaseAll();
    for (const EventParticipant& participant : participants) {
        if (participant.isPlayer) {
            Player().SetRacerData(participant);
            AddRacer(&Player());
            continue;
        }
        RacerRival& rival = rivals.Create();
        rival.SetRacerData(participant);
        AddRacer(&rival);
    }
}

void Rallycross::LevelLoading() {
    GameType::LevelLoading();
    RaceTargets::SetPenaltyTimes(GetRacers(), chapter);
}

void Rallycross::LevelLoaded() {
    GameType::LevelLoaded();
    // Listening starts before any intro plays, so a completion cannot be missed. The player is
    // placed first; the rivals then draw their places in list order.
    ListenIntroComplete();
    PreparePlayerOnSpawnpoint();
    Player().PlayIntro(PlayerIntroStartMs, PlayerIntroCompleteMs);
    for (Racer* racer : GetRacers()) {
        if (racer && racer != &Player()) {
            racer->PrepareForGame(DrawSpawnPlace());
            racer->PlayIntro(0, 0);
        }
    }
    TutorialOrLetterbox(TutorialCondition());
}

bool Rallycross::TutorialCondition() const {
    const PlayerMiscData& misc = PlayerDB::Misc();
    if (RaceModeSeam::IsEventsMode()) {
        return !misc.tutorial_EventsRX;
    }
    if (RaceModeSeam::IsCareerMode()) {
        // Races 0 and 1 have flags of their own; a later index, such as 4, shares
        // tutorial_CareerRX3. The tutorial is wanted while the flag is unset.
        switch (RaceModeSeam::current->RaceIndex()) {
        case 0:
            return !misc.tutorial_CareerRX1;
        case 1:
            return !misc.tutorial_CareerRX2;
        default:
            return !misc.tutorial_CareerRX3;
        }
    }
    return false;
}

void Rallycross::IntroComplete() {
    TutorialOrTransitionCountdown();
}

void Rallycross::OnCountDown() {
    RacePresentationServices::Current().SetGameCameraAngle();
    SetRivalSoundsPaused(true);
    engine::Tweens::DelayedCall(CounterDelay, [] { RaceHudServices::Current().ShowIngameMenu(); });
    RaceHudServices::Current().OpenCounter(CounterDelay, nullptr);
}

void Rallycross::OnStart() {
    winner = nullptr;
    for (Racer* racer : GetRacers()) {
        if (racer) {
            racer->LapTriggerEvent.Add(this, &Rallycross::OnLapTrigger);
        }
    }
}

void Rallycross::OnUpdate(float deltaTime) {
    // After the finish the order comes from race times, so ranking by progress has to stop or it
    // would overwrite those ranks.
    if (Player().GetRaceState() == Cars::RaceState::Finished || PhaseIs(Phase::FINISH)) {
        return;
    }
    t += deltaTime;
    if (!(t > RankingInterval)) {
        return;
    }
    // Starts again from zero instead of carrying the excess over: with frames of 0.25 s, t passes
    // the 0.4 s interval at 0.5 s, so ranks change every 0.5 s.
    t = 0.0f;
    ReRankByProgress();
}

void Rallycross::ReRankByProgress() {
    std::vector<Racer*>& list = GetRacers();
    // An exchange sort that swaps only on strictly more progress, so racers level on progress keep their order.
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        for (std::size_t j = i + 1; j < list.size(); ++j) {
            if (list[j]->GetRealProgress() > list[i]->GetRealProgress()) {
                std::swap(list[i], list[j]);
            }
        }
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i]->rank = static_cast<int>(i) + 1;
    }
}

void Rallycross::OnLapTrigger(Racer* racer) {
    if (!racer || racer->GetRaceState() != Cars::RaceState::Finished) {
        return;
    }
    ++finishedRacers;
    // Rivals only add to the count. The player's finish starts the ending, and the phase check
    // keeps it from starting once the race has left START.
    if (racer == &Player() && PhaseIs(Phase::START)) {
        engine::Tweens::DelayedCall(FinishDelay, [this] { DelayedFinish(); });
    }
}

void Rallycross::DelayedFinish() {
    if (!racers) {
        // Reset before the finish came due.
        return;
    }
    SortRacers(false);
    score = TimeUtil::ConvertToMS(Player().CurrentTime());
    raceResult = Player().IsEliminated ? RaceResult::Lost : RaceResult::Win;
    // With 4 racers and 2 finished, the other 2 get RivalsTimeout seconds. The callback checks
    // again, since they may have finished or the list may have been dropped meanwhile.
    if (finishedRacers < static_cast<int>(racers->size())) {
        delayedGameOver = engine::Tweens::DelayedCall(RivalsTimeout, [this] {
            if (racers && !racers->empty() && finishedRacers < static_cast<int>(racers->size())) {
                SortRacers(true);
            }
        });
    } else {
        KillPending(delayedGameOver);
    }
    FinishWhileRacing();
}

void Rallycross::SortRacers(bool forceFinish) {
    std::vector<Racer*>& list = GetRacers();
    // The shorter time goes first; equal times are settled by greater progress. At 61.2 s each,
    // progress 3.0 is placed ahead of 2.9.
    std::sort(list.begin(), list.end(), [](const Racer* a, const Racer* b) {
        const float timeA = a->CurrentTime();
        const float timeB = b->CurrentTime();
        if (timeA != timeB) {
            return timeA < timeB;
        }
        return a->GetRealProgress() > b->GetRealProgress();
    });
    RankRacers(
        forceFinish, [](Racer& racer) { racer.GameOver(); }, delayedGameOver);
}

void Rallycross::OnFinish() {
    score = TimeUtil::ConvertToMS(Player().CurrentTime());
}

void Rallycross::ShowFinishUI() {
    RaceHudServices& hud = RaceHudServices::Current();
    hud.ShowFinishMenu();
    hud.ShowFinishPanel(1.0f);
}

void Rallycross::Reset() {
    GameType::Reset();
    finishedRacers = 0;
    // A timeout left pending could otherwise act on the next race's racers.
    KillPending(delayedGameOver);
    t = 0.0f;
    rivals.ReleaseAll();
}

std::int16_t Rallycross::GetWinData() {
    const VehicleData* record = WinStreak::PlayerCarRecord();
    return record ? WinStreak::PerMode<std::int16_t>(record->rxCareerWins, record->rxEventsWins) : std::int16_t{0};
}

std::uint8_t Rallycross::GetDifficultyData() {
    const VehicleData* record = WinStreak::PlayerCarRecord();
    return record ? WinStreak::PerMode<std::uint8_t>(record->lastCareerRxDifficulty, record->lastEventsRxDifficulty)
                  : std::uint8_t{0};
}

void Rallycross::SetWinData(RaceResult result, Difficulty difficulty) {
    VehicleData* record = WinStreak::PlayerCarRecord();
    if (!record) {
        return;
    }
    const std::int16_t lossAfterWins = WinStreak::LossAfterWinsByRacesPlayed();
    // The difficulty is stored whatever the result, and the streak is worked out from its old
    // value. A mode other than events or career changes nothing.
    if (RaceModeSeam::IsEventsMode()) {
        record->lastEventsRxDifficulty = static_cast<std::uint8_t>(difficulty);
        record->rxEventsWins = WinStreak::Next(record->rxEventsWins, result, lossAfterWins);
    } else if (RaceModeSeam::IsCareerMode()) {
        record->lastCareerRxDifficulty = static_cast<std::uint8_t>(difficulty);
        record->rxCareerWins = WinStreak::Next(record->rxCareerWins, result, lossAfterWins);
    }
}

} // namespace Module::Core
