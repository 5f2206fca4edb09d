#pragma once

#include "engine/core/Json.h"
#include "engine/math/Vector3.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Module::Cars {

// One kind of trackside prop and every place it stands, in the track's space:
//   {"name": "Conifer", "layer": "Trees", "parts": [{"mesh": "<mesh>", "material": "<material>"}...],
//    "solid": {"size": [x, y, z], "layer": "Obstacle"}, "items": [[x, y, z, yaw, scale, solid]...]}
// Each part is drawn with its material at every item, turned `yaw` degrees about the vertical and scaled evenly;
// items marked solid (a car can reach them) get a box of `solid.size` on `solid.layer`, standing on the item.
struct SceneryKind {
    struct Piece {
        std::string mesh;
        std::string material;
    };
    struct Item {
        engine::Vector3 position;
        float yaw = 0.0f;
        float scale = 1.0f;
        bool solid = false;
    };
    struct Solid {
        engine::Vector3 size;
        std::string layer;
    };

    // Bounds the items of one kind whatever a file says.
    static constexpr std::size_t MaxItems = 20000;

    std::string name;
    std::string layer;
    std::vector<Piece> parts;
    std::optional<Solid> solid;
    std::vector<Item> items;

    // Nothing, with a logged reason naming `origin`, when the entry is not a usable kind; unusable items are
    // skipped with one warning.
    static std::optional<SceneryKind> Read(const engine::Json& data, std::string_view origin);
};

} // namespace Module::Cars
