/*
 * Runs a solo drift race whose points target is shared out over the track's drift segments.
 * Setting the target fills the per-segment points, loading the level leads to the countdown either
 * directly or through the tutorial, and the start attaches a listener to the drift module of the
 * player's car. The finish detaches it, copies the player's drift points into the score, stores
 * the metric and decides the result from points or stars. Scores and stars are cleared when the
 * race type is created, when a level starts loading and on reset.
 */
#include "race/types/Drift.h"

#include "cars/catalogue/Car.h"
#include "cars/controller/CarController.h"
#include "cars/modules/DriftModule.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerMetricData.h"
#include "data/records/PlayerMiscData.h"
#include "engine/core/Json.h"
#include "engine/core/JsonEnum.h"
#include "engine/core/Log.h"
#include "engine/math/MathFunctions.h"
#include "engine/tween/Tweens.h"
#include "race/flow/Chapter.h"
#include "race/flow/ChapterVariant.h"
#include "race/flow/GameManager.h"
#include "race/flow/RaceModeSeam.h"
#include "race/racers/RacerPlayer.h"
#include "race/services/RaceHudServices.h"
#include "race/services/RacePresentationServices.h"
#include "ui/overlays/UITransition.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace Module::Core {

namespace math = engine::math;

namespace {

// The names stand in the order of the enum's values, Stars at 0 and Points at 1.
constexpr std::array<const char*, 2> WinStateBasedOnNames{"Stars", "Points"};

// Returns null when the player, the controller or the module is missing, so callers test only the
// result.
Cars::DriftModule* PlayerDriftModule() {
    const RacerPlayer* player = RacerPlayer::Existing();
    const Cars::CarController* car = player ? player->controller.Get() : nullptr;
    return car ? car->drift.get() : nullptr;
}

// Runs from delayed calls, so the manager is looked up when the call fires and may be gone by
// then.
void EnterCountDown() {
    if (GameManager* manager = GameManager::Self()) {
        manager->ChangeGamePhase(Phase::COUNT_DOWN);
    }
}

} // namespace

Drift* Drift::Current() {
    return RaceModeSeam::current ? dynamic_cast<Drift*>(RaceModeSeam::current->CurrentGameType()) : nullptr;
}

bool Drift::Deserialize(const engine::Json& data) {
    // The current value is passed as the fallback for the setting.
    winStateBasedOn = engine::ReadEnum(data, "winStateBasedOn", WinStateBasedOnNames, winStateBasedOn);
    return GameType::Deserialize(data);
}

int Drift::GetSegmentPoint(int index) const {
    return index >= 0 && index < static_cast<int>(segmentPoints.size()) ? segmentPoints[static_cast<std::size_t>(index)]
                                                                        : -1;
}

void Drift::OnDriftEnd(Cars::DriftLevel level) {
    (void)level;
}

void Drift::SetTargetScore(int value) {
    GameType::SetTargetScore(value);
    const Chapters::Chapter* track = chapter ? chapter->main : nullptr;
    // A track without segments still gets its overall target, but segmentPoints is left unchanged.
    if (!track || track->driftSegments.empty()) {
        return;
    }
    const std::vector<int>& segments = track->driftSegments;
    // Weights that add up to nothing share the target evenly instead of dividing by zero.
    const int total = track->TotalPts();
    const bool even = total == 0;
    const float weightTotal = even ? static_cast<float>(segments.size()) : static_cast<float>(total);
    segmentPoints.assign(segments.size(), 0);
    int sum = 0;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const float weight = even ? 1.0f : static_cast<float>(segments[i]);
        // Rounding up makes the sum reach or exceed the target. Three equal weights and a target
        // of 100 give 34 each, 102 in all, so the correction below lowers the first segment to 32.
        segmentPoints[i] = math::CeilToInt(weight / weightTotal * static_cast<float>(value));
        sum += segmentPoints[i];
    }
    // The first segment takes the rounding, so the segments add up to the target.
    segmentPoints[0] += value - sum;
}

void Drift::OnCreated() {
    stars = 0;
    score = 0;
}

void Drift::LevelLoading() {
    GameType::LevelLoading();
    stars = 0;
    score = 0;
}

void Drift::LevelLoaded() {
    GameType::LevelLoaded();
    PreparePlayerOnSpawnpoint();
    // A set flag means the tutorial was already seen, so the countdown follows after a short
    // delay. Otherwise the overlay is created now and opened only after TutorialDelay, and this
    // method does not start the countdown itself when it opens.
    if (PlayerDB::Misc().tutorialDriftMode) {
        if (UITransition* transition = UITransition::Instance()) {
            transition->Transition1_0(CoverClearSeconds, CountDownDelay);
        }
        engine::Tweens::DelayedCall(CountDownDelay, EnterCountDown);
        return;
    }
    CreateTutorialOverlay();
    // The callback captures nothing, so it does not depend on this object still existing when it
    // fires.
    engine::Tweens::DelayedCall(TutorialDelay, [] {
        RaceHudServices& hud = RaceHudServices::Current();
        if (hud.GameTypeTutorialOpen()) {
            hud.StartGameTypeTutorial(true, nullptr);
            return;
        }
        // Without its explanation the race goes on as after a seen one.
        engine::Log::Warning("Drift: the explanation overlay is missing; the countdown starts without it");
        EnterCountDown();
    });
}

void Drift::OnCountDown() {
    RacePresentationServices::Current().SetGameCameraAngle();
    engine::Tweens::DelayedCall(IngameMenuDelay, [] { RaceHudServices::Current().ShowIngameMenu(); });
    RaceHudServices::Current().OpenCounter(0.0f, ResumePlayerSound);
}

void Drift::OnStart() {
    if (Cars::DriftModule* drift = PlayerDriftModule()) {
        drift->AddOnEnd(this, &Drift::OnDriftEnd);
    }
}

void Drift::OnFinish() {
    if (Cars::DriftModule* drift = PlayerDriftModule()) {
        drift->RemoveOnEnd(this, &Drift::OnDriftEnd);
    }
    // The score must be copied before the metric is saved and the result decided, as both read it.
    score = Player().totalDriftPoints;
    SaveDriftMetric();
    if (winStateBasedOn == WinStateBasedOn::Points) {
        // Reaching the target exactly wins, and so does having exactly winStars stars in the other
        // branch.
        raceResult = score < targetScore ? RaceResult::Lost : RaceResult::Win;
    } else {
        raceResult = stars < winStars ? RaceResult::Lost : RaceResult::Win;
    }
}

void Drift::SaveDriftMetric() {
    const Cars::Car* car = Player().car;
    if (!car || !chapter) {
        return;
    }
    const int level = car->GetUpgradeLevel();
    const int best = chapter->GetBestDriftPts(*car, level);
    // Only the stored metric is clamped. With a best of 1000, a score of 800 is stored as 1000 and
    // one of 1450 as 1300.
    PlayerDB::Metric().SaveDriftScore(chapter->id, static_cast<std::uint8_t>(car->group), level,
                                      std::clamp(score, best, best + MetricRange));
}

void Drift::ShowFinishUI() {
    RaceHudServices::Current().ShowFinishMenu();
    engine::Tweens::DelayedCall(FinishPanelDelay, [] { RaceHudServices::Current().ShowFinishPanel(0.0f); });
}

void Drift::ScoreToString(UIOstrelLabel& label) {
    label.ToPts(score);
}

void Drift::ClearResults() {
    GameType::ClearResults();
    segmentPoints.clear();
}

void Drift::Reset() {
    GameType::Reset();
    segmentPoints.clear();
    stars = 0;
    score = 0;
}

} // namespace Module::Core
