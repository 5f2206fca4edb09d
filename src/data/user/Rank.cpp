#include "data/user/Rank.h"

#include "engine/core/Json.h"

#include <cstdlib>

namespace Module::User {

namespace {

// The step as the sprite names write it: at least two digits, sign first.
std::string TwoDigits(int number) {
    std::string digits = std::to_string(std::abs(static_cast<long long>(number)));
    if (digits.size() < 2) {
        digits.insert(0, 2 - digits.size(), '0');
    }
    return number < 0 ? "-" + digits : digits;
}

} // namespace

std::string Rank::GetSpriteName(int spriteNo) const {
    if (spriteNo > spritesNum) {
        return {};
    }
    return "sprite_Rank_" + titleKey + "_" + TwoDigits(spriteNo);
}

void from_json(const engine::Json& json, Rank& rank) {
    rank.titleKey = engine::JsonValue(json, "titleKey", rank.titleKey);
    rank.title = engine::JsonValue(json, "title", rank.title);
    rank.spritesNum = engine::JsonValue(json, "spritesNum", rank.spritesNum);
}

} // namespace Module::User
