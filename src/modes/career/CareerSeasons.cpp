/*
 * Keeps the career's seasons in order and turns the player's count of completed seasons into race
 * counts, a progress factor and a percentage. That count doubles as the index of the season in
 * play. The factor and the percentage divide the completed races by totalRaces, a static total
 * that TotalRaces fills on first use.
 */
#include "modes/career/CareerSeasons.h"

#include "data/PlayerDB.h"
#include "data/records/CareerEventData.h"
#include "data/records/PlayerGameData.h"
#include "engine/core/Json.h"
#include "engine/core/StaticState.h"
#include "engine/math/MathFunctions.h"
#include "engine/resources/Resources.h"
#include "modes/GameMode.h"
#include "modes/ModeDB.h"
#include "modes/career/CareerSeason.h"

#include <algorithm>
#include <string>

namespace Module::Core {

int CareerSeasons::totalRaces = 0;

namespace {

// A new run of the game counts the races again.
[[maybe_unused]] const bool totalRacesReset = engine::StaticState::AddReset([] { CareerSeasons::totalRaces = 0; });

constexpr float Percent = 100.0f;

} // namespace

CareerSeasons* CareerSeasons::Instance() {
    return ModeDB::GetGameMode<CareerSeasons>();
}

void CareerSeasons::ReadSeasons(const engine::Json& data) {
    // A season's place in this list is its index, which the player's records and completed count
    // refer to, so reordering the names moves saved progress to other seasons.
    seasons.clear();
    for (const std::string& name : engine::JsonValue(data, "seasons", std::vector<std::string>{})) {
        seasons.emplace_back(engine::Resources::Load<CareerSeason>(name));
    }
}

CareerSeason* CareerSeasons::GetSeason(int index) const {
    return index >= 0 && index < GetSeasonsNum() ? seasons[static_cast<std::size_t>(index)].Get() : nullptr;
}

int CareerSeasons::GetSeasonIndex(const CareerSeason* season) const {
    const auto found =
        std::find_if(seasons.begin(), seasons.end(), [season](const auto& entry) { return entry.Get() == season; });
    // The null test is needed because a list entry that holds no season would match a null
    // pointer.
    return season == nullptr || found == seasons.end() ? -1 : static_cast<int>(found - seasons.begin());
}

bool CareerSeasons::IsCareerComplete() const {
    // The count may exceed the list, hence >=; a career without seasons counts as complete.
    return PlayerDB::Games().completedSeasons >= GetSeasonsNum();
}

const std::vector<Cars::CarGroup>* CareerSeasons::GetCurrentSeasonCarGroups() const {
    const CareerSeason* season = GetSeason(PlayerDB::Games().completedSeasons);
    return season ? &season->carGroups : nullptr;
}

void CareerSeasons::CalculateTotalRaces() const {
    // Adds to the total without clearing it: a second call on a career of 40 races would leave 80.
    for (const auto& season : seasons) {
        if (season) {
            totalRaces += season->GetRacesNum();
        }
    }
}

int CareerSeasons::TotalRaces() const {
    if (totalRaces == 0) {
        CalculateTotalRaces();
    }
    return totalRaces;
}

int CareerSeasons::GetCompletedRacesNum() const {
    const int completedSeasons = PlayerDB::Games().completedSeasons;
    int races = 0;
    // The smaller bound keeps the loop inside the list when the saved count is larger than the
    // career.
    for (int index = 0; index < std::min(completedSeasons, GetSeasonsNum()); ++index) {
        if (const CareerSeason* season = GetSeason(index)) {
            races += season->GetRacesNum();
        }
    }
    CareerSeason* current = GetSeason(completedSeasons);
    const std::vector<CareerEventData>* records = current ? current->Data() : nullptr;
    if (records == nullptr) {
        return races;
    }
    for (std::size_t index = 0; index < records->size(); ++index) {
        const CareerEventData& record = (*records)[index];
        const CareerEvent* ev = current->GetEvent(static_cast<int>(index));
        // A completed event of 4 races counts 4 whatever its RaceInd says; an open one with 2
        // played counts 2. A record without a matching event also counts its RaceInd.
        races += record.completed && ev ? ev->GetRacesNum() : record.RaceInd();
    }
    return races;
}

float CareerSeasons::GetModeProgress() const {
    if (PlayerDB::Games().completedSeasons < EasySeasons) {
        return EasyProgress;
    }
    const int total = TotalRaces();
    if (total == 0) {
        return 1.0f;
    }
    // With 30 of 120 races completed the result is 0.75; the cap at 1 stops it from going below 0.
    const float ratio = static_cast<float>(GetCompletedRacesNum()) / static_cast<float>(total);
    return ratio < 0.0f ? 1.0f : 1.0f - std::min(1.0f, ratio);
}

int CareerSeasons::CalculateCompletePercent() const {
    const int total = TotalRaces();
    if (total == 0) {
        return 0;
    }
    const float percent = static_cast<float>(GetCompletedRacesNum()) * Percent / static_cast<float>(total);
    // 50 of 120 races is 41.67, shown as 42; the clamp holds 100 if more races are counted than
    // the total.
    return std::clamp(engine::math::RoundToInt(percent), 0, 100);
}

} // namespace Module::Core
