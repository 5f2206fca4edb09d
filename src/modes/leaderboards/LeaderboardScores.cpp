/*
 * Turns an event into the scores of its generated opponents. The constructor reads the event once
 * and keeps one window per race: a base score, the range drawn around it and the laps. ScoresOf
 * then draws from these windows. It must run for opponent 0 first, because that call fills the
 * shared references that later opponents add their offsets to. Bests and targets depend on the car
 * group and level, and in career or events mode the progress value also shifts the ranges.
 */
#include "modes/leaderboards/LeaderboardScores.h"

#include "cars/catalogue/CarDB.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerMetricData.h"
#include "engine/math/MathFunctions.h"
#include "engine/math/Random.h"
#include "foundation/utils/MathUtil.h"
#include "modes/career/CareerSeasons.h"
#include "modes/career/IEvent.h"
#include "race/flow/ChapterVariant.h"
#include "race/flow/RaceModeSeam.h"
#include "race/services/RaceStoreServices.h"
#include "race/types/Rallycross.h"

#include <algorithm>

namespace Module::Core {

namespace {

using OstrelLib::Utils::MathUtil;

struct Range {
    int low;
    int high;
};

// The offsets behind the reference of the second, third and every later opponent.
constexpr Range DriftOffsets[] = {{50, 100}, {120, 300}, {350, 500}};
// Positive because a larger time is worse; Offset negates the drift offsets, where a smaller score
// is worse.
constexpr Range TimeOffsets[] = {{150, 300}, {500, 700}, {705, 4000}};

constexpr int RallycrossBase = 1000;
constexpr Range RallycrossWindow = {10, 1000};
constexpr Range RecordedDriftWindow = {-500, 50};
constexpr Range TargetTimeWindow = {-100, 100};
constexpr int LevelBelow = -5;
constexpr int LevelAboveExclusive = 4;

int Trunc(float value) {
    return static_cast<int>(value);
}

// The opponents' strength: 1 generates at the standard pace, lower values nearer the player's bests.
float CareerProgress() {
    // The seasons are asked for in career mode only; other modes, or a career without seasons, get
    // the standard pace of 1.
    const CareerSeasons* career = RaceModeSeam::IsCareerMode() ? CareerSeasons::Instance() : nullptr;
    return career ? career->GetModeProgress() : 1.0f;
}

} // namespace

// The initializer list must set the score type, group, level, rallycross flag and extra time
// before the body runs, since WindowOf reads them.
LeaderboardScores::LeaderboardScores(ScoreType scoreType, Cars::CarGroup carGroup, IEvent& event)
    : scoreType(scoreType), carGroup(carGroup), carLevel(event.GetRequiredCarLevel()),
      rallycross(dynamic_cast<const Rallycross*>(event.GetGameType()) != nullptr), extraTime(event.GetExtraTime()) {
    const int races = static_cast<int>(event.Races().size());
    float progress = CareerProgress();
    for (int race = 0; race < races; ++race) {
        if (!rallycross && RaceModeSeam::IsEventsMode()) {
            // Each later race of an event is harder: four races run at 1, 0.75, 0.5 and 0.25.
            progress = race == 0 ? 1.0f : 1.0f - static_cast<float>(race) / static_cast<float>(races);
        }
        windows.push_back(WindowOf(event, race, progress));
    }
    // Zero means not drawn yet; ScoresOf(0) replaces it race by race.
    references.assign(windows.size(), 0);
}

LeaderboardScores::RaceWindow LeaderboardScores::WindowOf(IEvent& event, int raceIndex, float progress) const {
    EventRace& race = event.Races()[raceIndex];
    // ScoresOf multiplies by the laps, so 0 laps would turn each score of the race into 0.
    if (race.laps == 0) {
        race.laps = 1;
    }
    RaceWindow window;
    window.laps = race.laps;
    // Rallycross ignores tracks, recorded bests and progress: each race draws around 1000 plus 10
    // to 1000 per lap.
    if (rallycross) {
        window.base = RallycrossBase;
        window.low = RallycrossWindow.low;
        window.high = RallycrossWindow.high;
        return window;
    }
    // The event's own choice of track wins; the race's track is the fallback, and both may be
    // null.
    const Chapters::ChapterVariant* track = event.GetRaceTrack(raceIndex);
    if (track == nullptr) {
        track = race.raceTrack;
    }
    const int trackId = track ? track->id : -1;
    const auto group = static_cast<std::uint8_t>(carGroup);
    const PlayerMetricData& metric = PlayerDB::Metric();
    if (scoreType == ScoreType::Drift) {
        const std::int32_t recorded = metric.GetDriftScore(trackId, group, carLevel);
        if (recorded > 0) {
            // A recorded 3000 puts the first opponent between 2500 and 3050, so more often below
            // the player's best than above it.
            return {recorded, RecordedDriftWindow.low, RecordedDriftWindow.high, window.laps};
        }
        window.base =
            track ? track->GetBestDriftPts(carGroup, carLevel) : Chapters::ChapterVariant::FallbackBestDriftPts;
        window.low = 0;
        // Lower progress raises the ceiling: 550 above the target at progress 1, 575 at 0.5.
        window.high = 600 - Trunc(50.0f * progress);
        return window;
    }
    const std::int32_t recorded = metric.GetTimeScore(trackId, group, carLevel);
    if (recorded > 0) {
        // A tenth of the event's extra time is added to a recorded best, while a track target
        // below gets all of it.
        window.base = recorded + engine::math::RoundToInt(0.1f * static_cast<float>(extraTime));
        window.low = Trunc(100.0f * progress);
        // At progress 1 the first opponent is 100 to 400 behind the recorded best, at 0.25 only 25
        // to 175.
        window.high = window.low + Trunc(200.0f * progress) + 100;
        return window;
    }
    const Cars::CarSpeedGroupSettings* profile = Cars::CarDB::GetSpeedProfile(carGroup);
    const int target =
        track && profile ? track->GetBestTime(*profile, carLevel) : Chapters::ChapterVariant::FallbackBestTime;
    window.base = target + extraTime + Trunc(800.0f * progress) + 500;
    // Reached only with a strongly negative extra time: at progress 1 the base is target +
    // extraTime + 1300, so extraTime must be below -5300.
    if (target - window.base > 4000) {
        window.base += 2000;
    }
    window.low = TargetTimeWindow.low;
    window.high = TargetTimeWindow.high;
    return window;
}

std::int32_t LeaderboardScores::Offset(int opponent) const {
    const Range* offsets = scoreType == ScoreType::Drift ? DriftOffsets : TimeOffsets;
    // Expects an opponent of 1 or more, as 0 would index before the table. Opponents 1 and 2 take
    // the first two ranges, 3 and later share the last.
    const Range range = offsets[std::min(opponent, 3) - 1];
    const int offset = MathUtil::GetRandomInt(range.low, range.high, 1);
    return scoreType == ScoreType::Drift ? -offset : offset;
}

std::vector<std::int32_t> LeaderboardScores::ScoresOf(int opponent) {
    std::vector<std::int32_t> scores;
    scores.reserve(windows.size());
    for (std::size_t race = 0; race < windows.size(); ++race) {
        const RaceWindow& window = windows[race];
        std::int32_t score = 0;
        if (opponent == 0) {
            // Redraws until the reference is positive, since a wide negative range can take a
            // small base to zero or below. The draws are bounded, and after the last one the score
            // falls back to the top of the window.
            for (int draw = 0; draw < MaxReferenceDraws; ++draw) {
                references[race] = window.base + MathUtil::GetRandomInt(window.low, window.high, 1);
                if (references[race] > 0) {
                    break;
                }
            }
            score = references[race] > 0 ? references[race] : window.base + window.high;
        } else {
            score = references[race] + Offset(opponent);
        }
        // References stay per lap and only the result is multiplied: a reference of 6250 over 2
        // laps scores 12500, and an opponent 200 behind it 12900.
        scores.push_back(score * window.laps);
    }
    return scores;
}

bool LeaderboardScores::CanBePremium() {
    return RaceStoreServices::Current().CanBePremium();
}

std::int32_t LeaderboardScores::OpponentLevel(std::int32_t playerLevel) {
    // The upper bound is exclusive, so the offset is -5 to 3; a level 3 player meets levels 1 to 6
    // after the clamp.
    const int offset = engine::Random::Shared().Range(LevelBelow, LevelAboveExclusive);
    return std::clamp(playerLevel + offset, MinLevel, MaxLevel);
}

} // namespace Module::Core
