/*
 * Reads a poster's atlas and sprite names from JSON and builds the sprite name of a single part.
 */
#include "cars/catalogue/PosterData.h"

#include "engine/core/Json.h"

#include <cstdio>

namespace Module::Cars {

std::string PosterData::GetPartSpriteName(int part) const {
    char number[16];
    // Part 9 gives "_10" and the last part, 20, gives "_21". The index is not checked against
    // PARTS_NUM, but the buffer holds any int.
    std::snprintf(number, sizeof number, "_%02d", part + 1);
    return poster_prefix + number;
}

void from_json(const engine::Json& json, PosterData& poster) {
    poster.packAtlas = engine::JsonValue(json, "packAtlas", poster.packAtlas);
    poster.packSpriteTop = engine::JsonValue(json, "packSpriteTop", poster.packSpriteTop);
    poster.packSpriteBottom = engine::JsonValue(json, "packSpriteBottom", poster.packSpriteBottom);
    poster.center = engine::JsonValue(json, "center", poster.center);
    poster.posterAtlas = engine::JsonValue(json, "posterAtlas", poster.posterAtlas);
    poster.poster_prefix = engine::JsonValue(json, "poster_prefix", poster.poster_prefix);
}

} // namespace Module::Cars
