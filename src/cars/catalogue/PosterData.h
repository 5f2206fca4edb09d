#pragma once

#include "engine/core/JsonFwd.h"

#include <string>
#include <vector>

namespace Module::Cars {

// A car's poster: a 21-part picture collected part by part (parts 0 to 20). The player's collection is the saved
// poster record of the garage, not this.
class PosterData {
public:
    static constexpr int PARTS_NUM = 21;

    // The pictures of the poster pack shown when a pack is rewarded.
    std::string packAtlas;
    std::string packSpriteTop;
    std::string packSpriteBottom;
    // The parts handed out last.
    std::vector<int> center;
    std::string posterAtlas;
    std::string poster_prefix = "sprite_UI_Poster_";

    // The prefix, an underscore and the part's number from 1 in two digits: part 0 gives "<prefix>_01".
    std::string GetPartSpriteName(int part) const;

    friend void from_json(const engine::Json& json, PosterData& poster);
};

} // namespace Module::Cars
