/*
 * Runs a solo race timed split by split. Setting the target score fills the table of target
 * splits, the countdown subscribes to the player's checkpoint events, and the handler turns the
 * running lap timer into splits and reports them through the callbacks. The checkpoint with the
 * table's last index fixes score, result and experience, and the finish then records the score as
 * a metric. The table must therefore be filled before the first checkpoint is passed.
 */
#include "race/types/Championship.h"

#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarSpeedGroupSettings.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerMetricData.h"
#include "data/records/PlayerMiscData.h"
#include "data/records/PlayerProfileData.h"
#include "data/settings/DefaultSettings.h"
#include "engine/tween/Tweens.h"
#include "foundation/events/Callbacks.h"
#include "foundation/utils/TimeUtil.h"
#include "race/flow/Chapter.h"
#include "race/flow/ChapterVariant.h"
#include "race/flow/GameManager.h"
#include "race/flow/RaceModeSeam.h"
#include "race/racers/RacerPlayer.h"
#include "race/services/RaceHudServices.h"
#include "race/services/RacePresentationServices.h"
#include "race/track/CheckpointTrigger.h"
#include "race/types/RaceTargets.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <algorithm>
#include <exception>

namespace Module::Core {

using OstrelLib::Utils::TimeUtil;

void Championship::OnCreated() {
    Player().ResetCar();
    AddRacer(&Player());
}

void Championship::SetTargetScore(int value) {
    (void)value;
    // Without a track the table is emptied and the target score stays as it was. With an empty
    // table no checkpoint counts as the last, so the handler sets no result.
    if (!chapter || !chapter->main) {
        checkpointTimes.clear();
        return;
    }
    const int sum = chapter->main->FillCheckpointTimes(RaceTargets::PlayerSpeedProfile(),
                                                       RaceTargets::RequiredCarLevel(), checkpointTimes);
    GameType::SetTargetScore(sum);
}

void Championship::LevelLoaded() {
    if (!racers || racers->empty()) {
        racers = std::make_unique<std::vector<Racer*>>(std::vector<Racer*>{&Player()});
    }
    GameType::LevelLoaded();
    PreparePlayerOnSpawnpoint();
    ListenIntroComplete();
    Player().PlayIntro(0, IntroCompleteDelayMs);
    TutorialOrLetterbox(!PlayerDB::Misc().tutorialChampMode);
}

void Championship::OnCountDown() {
    engine::Tweens::DelayedCall(CounterDelay, [] { RaceHudServices::Current().ShowIngameMenu(); });
    RaceHudServices::Current().OpenCounter(CounterDelay, ResumePlayerSound);
    Player().CheckpointTriggerEvent.Add(this, &Championship::OnCheckpointTrigger);
    RacePresentationServices::Current().SetGameCameraAngle();
}

void Championship::OnStart() {
    totalTime = 0.0f;
}

void Championship::OnCheckpointTrigger(CheckpointTrigger* trigger) {
    if (!trigger) {
        return;
    }
    const int index = trigger->index;
    const bool inTable = index >= 0 && index < static_cast<int>(checkpointTimes.size());
    // An index outside the table gets a target of zero, so the reported margin is then the whole
    // split, negated.
    const float target = inTable ? checkpointTimes[static_cast<std::size_t>(index)] : 0.0f;
    // After each pass totalTime equals the lap timer. With targets of 20 and 25 seconds and the
    // timer at 19 and then 45, the splits are 19 and 26 and the margins 1 and -1.
    const float split = Player().lapTimer - totalTime;
    totalTime += split;
    if (!checkpointTimes.empty() && index == static_cast<int>(checkpointTimes.size()) - 1) {
        score = TimeUtil::ConvertToMS(totalTime);
        // A time equal to the target still wins.
        raceResult = score <= targetScore ? RaceResult::Win : RaceResult::Lost;
        const float level = static_cast<float>(PlayerDB::User().Level());
        const float factor = raceResult == RaceResult::Win ? WinXPFactor : LossXPFactor;
        // At level 10 a win adds 100 to the base experience and a loss adds 50.
        xp = DefaultSettings::Instance().timeTrial3StarXP + static_cast<int>(level * 0.1f * factor);
    }
    Callbacks::OnCheckpointTrigger(split, target - split);
}

void Championship::OnFinish() {
    Player().CheckpointTriggerEvent.Clear();
    try {
        SaveTimeMetric();
    } catch (const std::exception&) {
        // The metric never stops the finish.
    }
}

void Championship::SaveTimeMetric() {
    const Cars::Car* car = Player().car;
    if (!car || !chapter) {
        return;
    }
    const int level = car->GetUpgradeLevel();
    const int best = chapter->GetBestTime(RaceTargets::PlayerSpeedProfile(), level);
    // Only the stored metric is clamped, not the score shown. With a best time of 60000, a score
    // of 72000 is stored as 65000.
    PlayerDB::Metric().SaveTimeScore(chapter->id, static_cast<std::uint8_t>(car->group), level,
                                     std::clamp(score, best - MetricRange, best + MetricRange));
}

void Championship::ShowFinishUI() {
    RaceHudServices& hud = RaceHudServices::Current();
    hud.ShowFinishMenu();
    hud.ShowFinishPanel(0.0f);
}

void Championship::ScoreToString(UIOstrelLabel& label) {
    label.ToLapTime(score);
}

void Championship::Reset() {
    // Existing is used so that a reset also works when there is no player.
    if (RacerPlayer* player = RacerPlayer::Existing()) {
        player->CheckpointTriggerEvent.Clear();
    }
    GameType::Reset();
}

void Championship::ClearResults() {
    GameType::ClearResults();
    checkpointTimes.clear();
}

} // namespace Module::Core
