#pragma once

#include "data/records/CarGroup.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"

#include <vector>

namespace Module::Core {

class CareerSeason;

// The career: its seasons in order, and the queries over them and the player's saved progress. The career mode
// holds it; the seasons' events find their season through it.
// Data: {"seasons": [season asset name, ...]}.
class CareerSeasons {
public:
    // Below this many completed seasons the generated leaderboards play at their easiest.
    static constexpr int EasySeasons = 2;
    static constexpr float EasyProgress = 1.2f;

    virtual ~CareerSeasons() = default;

    // The races of every season, counted once per run (callers count while it is 0).
    static int totalRaces;

    std::vector<engine::Ref<CareerSeason>> seasons;

    // The career of the mode database's career mode; null without one.
    static CareerSeasons* Instance();

    void ReadSeasons(const engine::Json& data);
    // Null out of range.
    CareerSeason* GetSeason(int index) const;
    // -1 when the season is not in the career.
    int GetSeasonIndex(const CareerSeason* season) const;
    int GetSeasonsNum() const { return static_cast<int>(seasons.size()); }
    bool IsCareerComplete() const;
    // The car groups of the season the player plays now; null once every season is done.
    const std::vector<Cars::CarGroup>* GetCurrentSeasonCarGroups() const;
    void CalculateTotalRaces() const;
    // The races of the completed seasons, and of the current season's completed events and races played.
    int GetCompletedRacesNum() const;
    // 1.2 early in the career, then from 1 down to 0 as the career's races are completed.
    float GetModeProgress() const;
    // Completed races as a percentage of all, rounded half to even, 0..100.
    int CalculateCompletePercent() const;

private:
    // totalRaces, counted first when it is still 0.
    int TotalRaces() const;
};

} // namespace Module::Core
