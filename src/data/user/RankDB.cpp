/*
 * Maps a running rank number onto a rank and a step by walking the table and subtracting the steps
 * already passed. The public lookups build on one another and end in Find, so they agree on which
 * numbers exist; a step whose sprite name comes back empty counts as missing.
 */
#include "data/user/RankDB.h"

#include "engine/core/Json.h"

namespace Module::User {

// With ranks of 3 and 2 steps, number 4 passes the first (passed = 3) and gives step 1 of the
// second; 6 runs off the end. On null, step is left unset.
const Rank* RankDB::Find(int rankNo, int& step) const {
    if (rankNo <= 0) {
        return nullptr;
    }
    int passed = 0;
    for (const Rank& rank : ranks) {
        if (passed + rank.spritesNum >= rankNo) {
            step = rankNo - passed;
            return step > 0 ? &rank : nullptr;
        }
        passed += rank.spritesNum;
    }
    return nullptr;
}

bool RankDB::TryGetRank(int rankNo, std::string& title, std::string& spriteName) const {
    title.clear();
    spriteName.clear();
    int step = 0;
    const Rank* rank = Find(rankNo, step);
    if (rank == nullptr) {
        return false;
    }
    title = rank->title;
    spriteName = rank->GetSpriteName(step);
    return !spriteName.empty();
}

bool RankDB::TryGetRankSprite(int rankNo, std::string& spriteName) const {
    std::string title;
    return TryGetRank(rankNo, title, spriteName);
}

bool RankDB::TryGetNextRank(int userRank, std::string& title, std::string& spriteName) const {
    return TryGetRank(userRank + 1, title, spriteName);
}

bool RankDB::RankExists(int userRank) const {
    std::string spriteName;
    return TryGetRankSprite(userRank, spriteName);
}

int RankDB::GetRanksNum() const {
    int total = 0;
    for (const Rank& rank : ranks) {
        total += rank.spritesNum;
    }
    return total;
}

bool RankDB::Deserialize(const engine::Json& data) {
    ranks = engine::JsonValue(data, "ranks", ranks);
    return true;
}

} // namespace Module::User
