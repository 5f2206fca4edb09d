#pragma once

#include "engine/core/JsonFwd.h"

#include <string>

namespace Module::User {

// One rank of the rank table: a title and a run of consecutive steps, each with its own badge sprite.
class Rank {
public:
    // {0} is the title key, {1} the step within the rank with at least two digits.
    static constexpr const char* spriteFormat = "sprite_Rank_{0}_{1:00}";

    std::string titleKey;
    std::string title;
    int spritesNum = 0;

    const std::string& GetTitle() const { return title; }
    // The badge sprite of a step of this rank; empty when the step lies beyond the rank's steps.
    std::string GetSpriteName(int spriteNo) const;

    friend void from_json(const engine::Json& json, Rank& rank);
};

} // namespace Module::User
