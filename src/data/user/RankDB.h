#pragma once

#include "data/user/Rank.h"
#include "foundation/resources/Resource.h"

#include <string>
#include <vector>

namespace Module::User {

// The rank table: turns a rank number (1 = the first step of the first rank, 0 = no rank) into a title and a badge.
// Rank numbers run on through the ranks in order: the second rank's steps follow the first rank's.
class RankDB : public OstrelLib::ResourceSingleton::Resource<RankDB> {
public:
    static constexpr const char* assetName = "RankDB";

    // From the lowest rank to the highest.
    std::vector<Rank> ranks;

    // The title and badge sprite of a rank number; false (both empty) when the number names no badge.
    bool TryGetRank(int rankNo, std::string& title, std::string& spriteName) const;
    bool TryGetRankSprite(int rankNo, std::string& spriteName) const;
    bool TryGetNextRank(int userRank, std::string& title, std::string& spriteName) const;
    bool RankExists(int userRank) const;
    // The total number of steps of all ranks.
    int GetRanksNum() const;

    bool Deserialize(const engine::Json& data) override;

private:
    // The rank holding the rank number and the step within it; null when no rank holds it.
    const Rank* Find(int rankNo, int& step) const;
};

} // namespace Module::User
