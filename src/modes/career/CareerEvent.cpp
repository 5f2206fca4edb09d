/*
 * Answers questions about one career event: its title, tracks, required car level, rewards and
 * saved progress. The event holds only its own settings; the next race, leaderboard, race track
 * and saved data come from its season, which is looked up by layoutIndex on each call. When the
 * career or season is missing, those calls give null or 0, so callers must expect that.
 */
#include "modes/career/CareerEvent.h"

#include "cars/catalogue/Car.h"
#include "data/PlayerDB.h"
#include "data/records/CareerEventData.h"
#include "data/records/PlayerInventoryData.h"
#include "data/settings/DefaultSettings.h"
#include "engine/core/Json.h"
#include "modes/career/CareerSeason.h"
#include "modes/career/CareerSeasons.h"
#include "race/flow/ChapterVariant.h"
#include "race/racers/RacerPlayer.h"
#include "race/types/Championship.h"
#include "race/types/GameType.h"
#include "race/types/GameTypeAssets.h"
#include "race/types/Rallycross.h"
#include "ui/localization/Strings.h"

#include <algorithm>

namespace Module::Core {

namespace {

constexpr int ChampionshipEntries = 10;
constexpr int RallycrossEntries = 9;
constexpr int OtherEntries = 8;
// A car this many levels above the event's makes the event ask one level more.
constexpr int OverpoweredLevels = 2;

// Scales an amount by a career percentage, truncating; an amount that would not stay positive is kept.
std::int32_t Scaled(std::int32_t amount, float percent) {
    // For example, 5 at 1.5 gives 7.5 and becomes 7, while 3 at 0.25 would become 0 and so stays
    // 3.
    const auto scaled = static_cast<std::int32_t>(static_cast<float>(amount) * percent);
    return scaled > 0 ? scaled : amount;
}

} // namespace

std::string CareerEvent::Title() const {
    // Both indices count from 0 and are shown from 1: layoutIndex 0 and index 2 appear as 1 and 3.
    return Strings::LocalizeFormat("Format.SeasonEventTitle", layoutIndex + 1, index + 1);
}

int CareerEvent::LeaderboardEntryNum() const {
    // Casting a null pointer gives null, so an event without a race type ends up with the entry
    // count of the other types.
    if (dynamic_cast<const Championship*>(gameType.Get())) {
        return ChampionshipEntries;
    }
    return dynamic_cast<const Rallycross*>(gameType.Get()) ? RallycrossEntries : OtherEntries;
}

EventRace* CareerEvent::GetRace(int ind) {
    // The pointer leads into races and is good only until that list is reassigned or resized.
    return ind >= 0 && ind < GetRacesNum() ? &races[static_cast<std::size_t>(ind)] : nullptr;
}

CareerSeason* CareerEvent::Season() const {
    const CareerSeasons* career = CareerSeasons::Instance();
    return career ? career->GetSeason(layoutIndex) : nullptr;
}

int CareerEvent::GetNextRaceIndex() {
    CareerSeason* season = Season();
    return season ? season->GetNextRaceIndex(*this) : 0;
}

// Gives the level to ask of the player now, and through kept the level the event should hold on
// to. kept may be requiredCarLevel itself, as in the non-const GetRequiredCarLevel; the clamp then
// changes the field, and every later line reads the clamped value.
std::int8_t CareerEvent::RequiredLevel(std::int8_t& kept) const {
    kept = std::clamp<std::int8_t>(requiredCarLevel, 0, MaxCarLevel);
    const RacerPlayer* player = RacerPlayer::Existing();
    if (player == nullptr || player->car == nullptr) {
        return kept;
    }
    const auto upgrade = static_cast<std::int8_t>(player->car->GetUpgradeLevel());
    // At a required level of 1, a car of level 2 leaves it at 1, while a car of level 3 is 2 above
    // and raises it to 2. The subtraction is done in int, so it cannot overflow the 8-bit type.
    if (upgrade - requiredCarLevel < OverpoweredLevels) {
        return kept;
    }
    kept = requiredCarLevel;
    if (requiredCarLevel < 0) {
        return 0;
    }
    // Levels 0 and 1 go up by one; from 2 on, the event asks for MaxCarLevel directly.
    return requiredCarLevel <= 1 ? static_cast<std::int8_t>(requiredCarLevel + 1) : MaxCarLevel;
}

std::int8_t CareerEvent::GetRequiredCarLevel() {
    // Passing the field as kept writes the clamped level back into the event. The const overload
    // passes a local instead and leaves the event unchanged.
    const std::int8_t level = RequiredLevel(requiredCarLevel);
    return level;
}

std::int32_t CareerEvent::GetRequiredCarLevel() const {
    std::int8_t kept = 0;
    return RequiredLevel(kept);
}

::Leaderboard* CareerEvent::GetLeaderboard() {
    CareerSeason* season = Season();
    return season ? season->GetLeaderboard(*this) : nullptr;
}

const Chapters::ChapterVariant* CareerEvent::GetRaceTrack(int raceIndex) {
    CareerSeason* season = Season();
    return season ? season->GetRaceTrack(this, raceIndex) : nullptr;
}

std::vector<ICareerEvent::Race> CareerEvent::RaceTracks() const {
    std::vector<ICareerEvent::Race> tracks;
    for (const EventRace& race : races) {
        ICareerEvent::Race entry;
        // One entry is made for each race, in the same order, even when it has no track: its id is
        // then 0, so positions still match the race indices.
        entry.raceTrack = race.raceTrack ? race.raceTrack->id : 0;
        if (race.oldRaceTrack) {
            entry.oldRaceTrack = race.oldRaceTrack->id;
        }
        tracks.push_back(entry);
    }
    return tracks;
}

std::vector<Currency> CareerEvent::PrepareRewards() const {
    const PlayerInventoryData& inventory = PlayerDB::Inventory();
    const DefaultSettings& settings = DefaultSettings::Instance();
    const bool debt = inventory.HasDebt();
    // One percentage above 1 switches scaling on for both: with cash at 1.5 and gold at 0.5, cash
    // grows and gold is halved. With neither above 1, amounts stay as configured.
    const bool scaled = settings.careerCashPercent > 1.0f || settings.careerGoldPercent > 1.0f;
    std::vector<Currency> prepared;
    prepared.reserve(rewards.size());
    for (const Currency& reward : rewards) {
        // Credits are neither scaled nor passed through the debt step.
        if (reward.type == FundType::Credits) {
            prepared.emplace_back(FundType::Credits, reward.value, reward.premiumValue);
            continue;
        }
        Currency currency(reward.type, reward.value, reward.premiumValue);
        if (scaled) {
            const float percent =
                reward.type == FundType::Cash ? settings.careerCashPercent : settings.careerGoldPercent;
            currency.value = Scaled(reward.value, percent);
            currency.premiumValue = Scaled(reward.premiumValue, percent);
        }
        // The debt step comes last, so it works on the scaled amounts. The event's own rewards are
        // not changed, and each call starts from them afresh.
        prepared.push_back(debt ? inventory.PrepareDebt(currency) : currency);
    }
    return prepared;
}

float CareerEvent::GetRewardPerPositionRate(int rank) {
    if (rank == 1) {
        return 1.0f;
    }
    // Every rank other than 1 and 2 gets the third-place rate, 4 included, so the caller must
    // decide which ranks are paid at all.
    return rank == 2 ? CHAMPIONSHIP_SECOND_REWARDS : CHAMPIONSHIP_THIRD_REWARDS;
}

ScoreType CareerEvent::GetScoreType() const {
    GameType* type = gameType.Get();
    return type ? type->GetScoreType() : ScoreType::Rank;
}

CareerEventData* CareerEvent::GetData() const {
    const CareerSeason* season = Season();
    return season ? season->GetEventData(index) : nullptr;
}

// Missing single values keep what the event had, but missing goals, races or rewards become empty
// lists. layoutIndex is not read here, and it must be set before anything that goes through
// Season.
void from_json(const engine::Json& json, CareerEvent& ev) {
    ev.index = engine::JsonValue(json, "index", ev.index);
    ev.offerCar = engine::JsonValue(json, "offerCar", ev.offerCar);
    ev.offerCarGroup = engine::JsonValue(json, "offerCarGroup", ev.offerCarGroup);
    if (const std::string type = engine::JsonValue(json, "gameType", std::string()); !type.empty()) {
        ev.gameType = GameTypeAssets::Load(type);
    }
    ev.extraTime = engine::JsonValue(json, "extraTime", ev.extraTime);
    ev.carGroup = engine::JsonValue(json, "carGroup", ev.carGroup);
    ev.requiredCarLevel = engine::JsonValue(json, "requiredCarLevel", ev.requiredCarLevel);
    ev.goals = engine::JsonValue(json, "goals", std::vector<EventGoal>{});
    ev.races = engine::JsonValue(json, "races", std::vector<EventRace>{});
    ev.rewards = engine::JsonValue(json, "rewards", std::vector<Currency>{});
}

} // namespace Module::Core
