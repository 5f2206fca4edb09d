/*
 * Loads the avatar list and answers lookups by id, by level, at random and by ownership. The
 * static lookups all read the one shared instance, and the random ones draw from the game's shared
 * random stream. Lookups by level depend on the list being in ascending levelLimit.
 */
#include "modes/extra/Avatars.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UIAtlas.h"
#include "ui/localization/Strings.h"

#include <algorithm>

namespace Module::Core::Extra {

namespace {

// The upper bound of Range is exclusive, hence last + 1. The list must not be empty and last must
// be a valid index; both callers make sure of this.
std::shared_ptr<Avatar> AtRandomIndexUpTo(const std::vector<std::shared_ptr<Avatar>>& list, int last) {
    return list[static_cast<std::size_t>(engine::Random::Shared().Range(0, last + 1))];
}

} // namespace

bool Avatars::Deserialize(const engine::Json& data) {
    atlas = engine::JsonValue(data, "atlas", std::string());
    avatars.clear();
    for (const Avatar& avatar : engine::JsonValue(data, "avatars", std::vector<Avatar>{})) {
        // Each entry gets its own shared copy, so clearing the list on a reload leaves avatars
        // already handed out intact.
        avatars.push_back(std::make_shared<Avatar>(avatar));
    }
    return true;
}

std::shared_ptr<Avatar> Avatars::GetAvatar(std::int32_t id) {
    const std::vector<std::shared_ptr<Avatar>>& list = Instance().avatars;
    if (list.empty()) {
        return nullptr;
    }
    if (id == 0) {
        return list.front();
    }
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const std::shared_ptr<Avatar>& a) { return a->Id == id; });
    return found == list.end() ? nullptr : *found;
}

std::shared_ptr<Avatar> Avatars::GetAvatarByLevel(std::int32_t level) {
    const std::vector<std::shared_ptr<Avatar>>& list = Instance().avatars;
    if (list.empty()) {
        return nullptr;
    }
    int last = static_cast<int>(list.size()) - 1;
    // Walks back from the end to the last avatar open at the level. With limits 1, 1, 3, 5 and
    // level 3 it stops at index 2, and the draw covers indices 0 to 2. It also stops at index 0,
    // so a level below every limit still yields the first avatar.
    while (last > 0 && list[static_cast<std::size_t>(last)]->levelLimit > level) {
        --last;
    }
    return AtRandomIndexUpTo(list, last);
}

std::string Avatars::GetSpriteByLevel(std::int32_t level) {
    const std::shared_ptr<Avatar> avatar = GetAvatarByLevel(level);
    return avatar ? avatar->spriteName : std::string();
}

std::int32_t Avatars::GetNextLockedAvatarId() {
    // Goes by list order, not by price or id.
    for (const std::shared_ptr<Avatar>& avatar : Instance().avatars) {
        if (!avatar->Owned()) {
            return avatar->Id;
        }
    }
    return -1;
}

std::shared_ptr<Avatar> Avatars::GetRandomAvatar() {
    const std::vector<std::shared_ptr<Avatar>>& list = Instance().avatars;
    return list.empty() ? nullptr : AtRandomIndexUpTo(list, static_cast<int>(list.size()) - 1);
}

// The total is argument 0 of logFormat, so each caller supplies only its currency and its text.
std::int32_t Avatars::SumPrices(FundType type, const char* logFormat) {
    std::int32_t total = 0;
    for (const std::shared_ptr<Avatar>& avatar : Instance().avatars) {
        if (avatar->priceType == type) {
            total += avatar->price;
        }
    }
    engine::Log::Info("{}", Strings::Format(logFormat, {total}));
    return total;
}

std::int32_t Avatars::CalculateTotalCash() {
    return SumPrices(FundType::Cash, "AVATAR CASH TUTAR {0:C0}");
}

std::int32_t Avatars::CalculateTotalGold() {
    return SumPrices(FundType::Gold, "AVATAR GOLD TUTAR {0:C0}");
}

const engine::UIAtlas* Avatars::GetAtlas() const {
    // Without an atlas name nothing is loaded and the result is null.
    return atlas.empty() ? nullptr : engine::Resources::Load<engine::UIAtlas>(atlas);
}

} // namespace Module::Core::Extra
