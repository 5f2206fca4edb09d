#pragma once

#include "foundation/resources/Resource.h"
#include "modes/extra/Avatar.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Module::Core::Extra {

// The avatar catalogue (content/settings/Avatars.json), listed in ascending level limit: what the player can own,
// and pictures for generated rivals by level.
class Avatars : public OstrelLib::ResourceSingleton::Resource<Avatars> {
public:
    static constexpr const char* assetName = "Avatars";

    // The avatar atlas, by asset name.
    std::string atlas;
    // Shared, so an avatar handed out outlives an unloaded catalogue.
    std::vector<std::shared_ptr<Avatar>> avatars;

    // The first avatar for id 0, else the first with the id; null when none has it.
    static std::shared_ptr<Avatar> GetAvatar(std::int32_t id);
    // A random avatar among those up to the last one open at the level (the first one when none is).
    static std::shared_ptr<Avatar> GetAvatarByLevel(std::int32_t level);
    // The sprite name of GetAvatarByLevel; empty without avatars.
    static std::string GetSpriteByLevel(std::int32_t level);
    // The id of the first avatar not owned; -1 when every one is.
    static std::int32_t GetNextLockedAvatarId();
    static std::shared_ptr<Avatar> GetRandomAvatar();

    // Developer aids the game never calls: the prices of the cash (gold) avatars summed, logged and returned.
    static std::int32_t CalculateTotalCash();
    static std::int32_t CalculateTotalGold();

    const engine::UIAtlas* GetAtlas() const;

    bool Deserialize(const engine::Json& data) override;

private:
    static std::int32_t SumPrices(FundType type, const char* logFormat);
};

} // namespace Module::Core::Extra
