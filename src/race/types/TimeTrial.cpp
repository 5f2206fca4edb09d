/*
 * Runs a solo race against the clock and turns the best lap into stars, experience and a result.
 * SetTargetScore derives the star thresholds, which have to be set before OnFinish rates the lap.
 * OnStart subscribes to the player's lap trigger, and the crossing that completes the target laps
 * moves the game to FINISH.
 */
#include "race/types/TimeTrial.h"

#include "cars/controller/RaceState.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerMiscData.h"
#include "data/settings/DefaultSettings.h"
#include "engine/tween/Tweens.h"
#include "foundation/utils/TimeUtil.h"
#include "race/flow/GameManager.h"
#include "race/racers/RacerPlayer.h"
#include "race/services/RaceHudServices.h"
#include "race/services/RacePresentationServices.h"
#include "ui/widgets/UIOstrelLabel.h"

namespace Module::Core {

using OstrelLib::Utils::TimeUtil;

void TimeTrial::OnCreated() {
    stars = 0;
    score = 0;
}

void TimeTrial::SetTargetScore(int value) {
    GameType::SetTargetScore(value);
    // The target is in milliseconds, the thresholds in seconds: 30000 gives 30, 31 and 32 s for
    // three, two and one star.
    score3Stars = static_cast<float>(value) * 0.001f;
    score2Stars = score3Stars + 1.0f;
    score1Star = score3Stars + 2.0f;
}

void TimeTrial::LevelLoaded() {
    GameType::LevelLoaded();
    stars = 0;
    score = 0;
    PreparePlayerOnSpawnpoint();
    ListenIntroComplete();
    Player().PlayIntro(0, IntroCompleteDelayMs);
    TutorialOrLetterbox(!PlayerDB::Misc().tutorialTimeTrialMode);
}

void TimeTrial::OnCountDown() {
    engine::Tweens::DelayedCall(CounterDelay, [] { RaceHudServices::Current().ShowIngameMenu(); });
    RaceHudServices::Current().OpenCounter(CounterDelay, ResumePlayerSound);
    if (GameManager* manager = GameManager::Self()) {
        manager->ChangeGamePhase(Phase::COUNT_DOWN);
    }
    RacePresentationServices::Current().SetGameCameraAngle();
}

void TimeTrial::OnStart() {
    Player().LapTriggerEvent.Add(this, &TimeTrial::OnLapTrigger);
}

void TimeTrial::OnLapTrigger(Racer* racer) {
    Player().SetRaceState(Cars::RaceState::Started);
    GameManager* manager = GameManager::Self();
    // The exact lap count together with the START phase lets the finish be requested only once,
    // not again on later crossings.
    if (racer && racer->laps == targetLaps && manager && manager->phase == Phase::START) {
        manager->ChangeGamePhase(Phase::FINISH);
    }
}

void TimeTrial::OnFinish() {
    Player().LapTriggerEvent.Remove(this, &TimeTrial::OnLapTrigger);
    const float bestLap = Player().bestLapTime;
    score = TimeUtil::ConvertToMS(bestLap);
    RateBestLap(bestLap);
}

void TimeTrial::RateBestLap(float bestLap) {
    const int fullXP = DefaultSettings::Instance().timeTrial3StarXP;
    if (bestLap <= score3Stars) {
        raceResult = RaceResult::Win;
        stars = 3;
        xp = fullXP;
        return;
    }
    // The limits are inclusive. With a 30 s target and 100 full experience, a lap of 30.5 s misses
    // three stars but is within 31 s: two stars, 80 experience, and still a loss.
    float factor = NoStarXPFactor;
    stars = 0;
    if (bestLap <= score2Stars) {
        stars = 2;
        factor = TwoStarsXPFactor;
    } else if (bestLap <= score1Star) {
        stars = 1;
        factor = OneStarXPFactor;
    }
    raceResult = RaceResult::Lost;
    xp = static_cast<int>(static_cast<float>(fullXP) * factor);
}

void TimeTrial::ShowFinishUI() {
    RaceHudServices& hud = RaceHudServices::Current();
    hud.ShowFinishMenu();
    hud.ShowFinishPanel(FinishPanelCloseDelay);
}

void TimeTrial::ScoreToString(UIOstrelLabel& label) {
    label.ToLapTime(Player().bestLapTime);
}

void TimeTrial::Reset() {
    GameType::Reset();
    stars = 0;
    score = 0;
    score2Stars = 0.0f;
    score1Star = 0.0f;
    score3Stars = 0.0f;
    // Covers a race left before OnFinish could unsubscribe; without a player there is nothing to
    // remove.
    if (RacerPlayer* player = RacerPlayer::Existing()) {
        player->LapTriggerEvent.Remove(this, &TimeTrial::OnLapTrigger);
    }
}

} // namespace Module::Core
