/*
 * Fills a versus race from its JSON data and tests its rank flag against the player's current
 * rank.
 */
#include "modes/versus/VSRace.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerProfileData.h"
#include "data/user/RankDB.h"
#include "engine/core/Json.h"

namespace Module::Core {

bool VSRace::IsRankRace() const {
    return rankRace && PlayerDB::User().rank < User::RankDB::Instance().GetRanksNum();
}

void from_json(const engine::Json& json, VSRace& race) {
    // A missing key leaves the member as it was, except rewards, which become an empty list.
    // IsJackpot is not read from the data.
    race.repair = engine::JsonValue(json, "repair", race.repair);
    race.upgradeLevel = engine::JsonValue(json, "upgradeLevel", race.upgradeLevel);
    race.rankRace = engine::JsonValue(json, "rankRace", race.rankRace);
    race.spins = engine::JsonValue(json, "spins", race.spins);
    race.jackpot = engine::JsonValue(json, "jackpot", race.jackpot);
    race.rewards = engine::JsonValue(json, "rewards", std::vector<Currency>{});
}

} // namespace Module::Core
