#pragma once

#include "data/records/AdPlacement.h"
#include "data/records/OrderedMap.h"
#include "engine/core/JsonFwd.h"

#include <array>
#include <cstdint>
#include <vector>

// The player's statistics: session and race counters, times of notable events, the last race scores per track
// variant, car group and car level, and the ads watched per placement.
class PlayerMetricData {
public:
    // A new play day starts after this long without a race...
    static constexpr std::int64_t PlayDayGap = 28800;
    // ...while the races of the day already count as none after this long.
    static constexpr std::int64_t PlayedTodayWindow = 21600;
    static constexpr int CarLevels = 4;

    // The last scores of one car group on one track variant, one per car level 0 to 3; 0 means none.
    struct ScoreRecord {
        std::uint8_t carGroup = 0;
        std::array<std::int32_t, CarLevels> scores{};

        template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
            visit("carGroup", self.carGroup);
            visit("scores", self.scores);
        }
        friend void to_json(engine::Json& json, const ScoreRecord& record);
        friend void from_json(const engine::Json& json, ScoreRecord& record);
    };

    // Views counted and the time of the last one.
    struct CountTimeMetric {
        std::int32_t count = 0;
        std::int64_t time = 0;

        CountTimeMetric() = default;
        // A time of 0 stands for now.
        CountTimeMetric(std::int32_t count, std::int64_t time);

        template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
            visit("count", self.count);
            visit("time", self.time);
        }
        friend void to_json(engine::Json& json, const CountTimeMetric& record);
        friend void from_json(const engine::Json& json, CountTimeMetric& record);
    };

    // Track-variant id -> one record per car group.
    using ScoreTable = OrderedMap<std::int32_t, std::vector<ScoreRecord>>;

    std::int32_t sessionNum = 0;
    std::int32_t totalPlayedNum = 0;
    std::int32_t completedVsCarNum = 0;
    std::int32_t completedPosterNum = 0;
    std::int32_t bonusPlayAgainNum = 0;
    std::int32_t unlockedCars = 0;
    std::int32_t playedToday = 0;
    std::int32_t rakipliPlayed = 0;
    std::int64_t lastExtraRewardTime = 0;
    // Milliseconds.
    std::int64_t totalPlayedTime = 0;
    std::int64_t registerDate = 0;
    std::int64_t lastLoginDate = 0;
    std::int64_t lastPlayedDate = 0;
    std::int64_t lastPurchaseDate = 0;
    std::int64_t lastFreeCreditClaimTime = 0;
    std::int64_t firstLevelUnlockDate = 0;
    std::int64_t lastChReport = 0;
    ScoreTable timeScores;
    ScoreTable scores;
    ScoreTable driftScores;
    OrderedMap<AdPlacement, CountTimeMetric> adViews;

    // Counts a race: a new play day after 8 hours without one.
    void Played();
    // Races of the current play day; 0 once 6 hours have passed since the last race.
    std::int32_t GetPlayedToday() const;

    // Keeps the last score (above 0) of a variant, car group and level (below 0 counts as 0, above 3 is dropped).
    void SaveTimeScore(std::int32_t chapterVariantId, std::uint8_t carGroup, std::int32_t carLevel, std::int32_t score);
    void SaveDriftScore(std::int32_t chapterVariantId, std::uint8_t carGroup, std::int32_t carLevel,
                        std::int32_t score);
    // The kept score; 0 when there is none.
    std::int32_t GetTimeScore(std::int32_t chapterVariantId, std::uint8_t carGroup, std::int32_t carLevel) const;
    std::int32_t GetDriftScore(std::int32_t chapterVariantId, std::uint8_t carGroup, std::int32_t carLevel) const;

    void AdViewed(AdPlacement placement);
    void SessionStart();
    void SessionEnd() {}
    void SaveLastPurchaseDate();
    void PosterComplete() { ++completedPosterNum; }
    void PlayBonusGameAgain() { ++bonusPlayAgainNum; }

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("sessionNum", self.sessionNum);
        visit("totalPlayedNum", self.totalPlayedNum);
        visit("completedVsCarNum", self.completedVsCarNum);
        visit("completedPosterNum", self.completedPosterNum);
        visit("bonusPlayAgainNum", self.bonusPlayAgainNum);
        visit("unlockedCars", self.unlockedCars);
        visit("playedToday", self.playedToday);
        visit("rakipliPlayed", self.rakipliPlayed);
        visit("lastExtraRewardTime", self.lastExtraRewardTime);
        visit("totalPlayedTime", self.totalPlayedTime);
        visit("registerDate", self.registerDate);
        visit("lastLoginDate", self.lastLoginDate);
        visit("lastPlayedDate", self.lastPlayedDate);
        visit("lastPurchaseDate", self.lastPurchaseDate);
        visit("lastFreeCreditClaimTime", self.lastFreeCreditClaimTime);
        visit("firstLevelUnlockDate", self.firstLevelUnlockDate);
        visit("lastChReport", self.lastChReport);
        visit("timeScores", self.timeScores);
        visit("scores", self.scores);
        visit("driftScores", self.driftScores);
        visit("adViews", self.adViews);
    }
    friend void to_json(engine::Json& json, const PlayerMetricData& record);
    friend void from_json(const engine::Json& json, PlayerMetricData& record);

private:
    static void SaveScore(ScoreTable& table, std::int32_t chapterVariantId, std::uint8_t carGroup,
                          std::int32_t carLevel, std::int32_t score);
    static std::int32_t GetScore(const ScoreTable& table, std::int32_t chapterVariantId, std::uint8_t carGroup,
                                 std::int32_t carLevel);
};
