/*
 * Updates the counters, dates and score tables of the player's statistics from the UTC clock. The
 * public time and drift methods differ only in the table they pass to one shared save and one
 * shared lookup. Ad views rely on the constructor of their metric to supply the time. JSON
 * conversion of the record and its two nested types goes through RecordIo.
 */
#include "data/records/PlayerMetricData.h"

#include "data/records/RecordIo.h"
#include "foundation/time/UTCTime.h"

#include <algorithm>

PlayerMetricData::CountTimeMetric::CountTimeMetric(std::int32_t count, std::int64_t time)
    : count(count), time(time == 0 ? UTCTime::Time() : time) {}

void PlayerMetricData::Played() {
    const std::int64_t now = UTCTime::Time();
    // The play day is a gap since the previous race, not a calendar day: after a race at 100000,
    // one at 128800 still counts to the same day and one at 128801 starts a new one. The old date
    // must be compared before it is overwritten below.
    if (lastPlayedDate + PlayDayGap < now) {
        lastExtraRewardTime = 0;
        playedToday = 1;
    } else {
        ++playedToday;
    }
    lastPlayedDate = now;
    ++totalPlayedNum;
}

std::int32_t PlayerMetricData::GetPlayedToday() const {
    // Only the reported number drops to 0; the stored counter stays until Played() finds the
    // longer gap.
    return lastPlayedDate + PlayedTodayWindow < UTCTime::Time() ? 0 : playedToday;
}

void PlayerMetricData::SaveScore(ScoreTable& table, std::int32_t chapterVariantId, std::uint8_t carGroup,
                                 std::int32_t carLevel, std::int32_t score) {
    if (score <= 0) {
        return;
    }
    const std::int32_t level = std::max(carLevel, 0);
    if (level >= CarLevels) {
        return;
    }
    // The table is touched only after the checks, so a rejected score leaves it unchanged.
    std::vector<ScoreRecord>& records = table[chapterVariantId];
    auto it =
        std::find_if(records.begin(), records.end(), [&](const ScoreRecord& r) { return r.carGroup == carGroup; });
    if (it == records.end()) {
        records.push_back(ScoreRecord{carGroup, {}});
        // push_back may reallocate and invalidate the iterator, so it is taken again from the end.
        it = records.end() - 1;
    }
    // The newest score wins, not the best: 500 followed by 300 leaves 300.
    it->scores[level] = score;
}

std::int32_t PlayerMetricData::GetScore(const ScoreTable& table, std::int32_t chapterVariantId, std::uint8_t carGroup,
                                        std::int32_t carLevel) {
    const std::vector<ScoreRecord>* records = table.Find(chapterVariantId);
    // The level is checked here because std::array indexing does no range check.
    if (records == nullptr || carLevel < 0 || carLevel >= CarLevels) {
        return 0;
    }
    auto it =
        std::find_if(records->begin(), records->end(), [&](const ScoreRecord& r) { return r.carGroup == carGroup; });
    return it == records->end() ? 0 : it->scores[carLevel];
}

void PlayerMetricData::SaveTimeScore(std::int32_t chapterVariantId, std::uint8_t carGroup, std::int32_t carLevel,
                                     std::int32_t score) {
    SaveScore(timeScores, chapterVariantId, carGroup, carLevel, score);
}

void PlayerMetricData::SaveDriftScore(std::int32_t chapterVariantId, std::uint8_t carGroup, std::int32_t carLevel,
                                      std::int32_t score) {
    SaveScore(driftScores, chapterVariantId, carGroup, carLevel, score);
}

std::int32_t PlayerMetricData::GetTimeScore(std::int32_t chapterVariantId, std::uint8_t carGroup,
                                            std::int32_t carLevel) const {
    return GetScore(timeScores, chapterVariantId, carGroup, carLevel);
}

std::int32_t PlayerMetricData::GetDriftScore(std::int32_t chapterVariantId, std::uint8_t carGroup,
                                             std::int32_t carLevel) const {
    return GetScore(driftScores, chapterVariantId, carGroup, carLevel);
}

void PlayerMetricData::AdViewed(AdPlacement placement) {
    CountTimeMetric& metric = adViews[placement];
    // The 0 makes the constructor stamp the current time; a count of 4 becomes 5.
    metric = CountTimeMetric(metric.count + 1, 0);
}

void PlayerMetricData::SessionStart() {
    ++sessionNum;
    lastLoginDate = UTCTime::Time();
}

void PlayerMetricData::SaveLastPurchaseDate() {
    lastPurchaseDate = UTCTime::Time();
}

void to_json(engine::Json& json, const PlayerMetricData::ScoreRecord& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, PlayerMetricData::ScoreRecord& record) {
    RecordIo::Read(json, record);
}

void to_json(engine::Json& json, const PlayerMetricData::CountTimeMetric& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, PlayerMetricData::CountTimeMetric& record) {
    RecordIo::Read(json, record);
}

void to_json(engine::Json& json, const PlayerMetricData& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, PlayerMetricData& record) {
    RecordIo::Read(json, record);
}
