#pragma once

#include "engine/core/JsonFwd.h"
#include "engine/math/Vector2.h"

#include <cstdint>

// The place of one touch button in a control layout.
struct ButtonMap {
    struct Size {
        std::int32_t x = 0;
        std::int32_t y = 0;

        template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
            visit("x", self.x);
            visit("y", self.y);
        }
        friend void to_json(engine::Json& json, const Size& record);
        friend void from_json(const engine::Json& json, Size& record);
    };

    // The button's key within its scheme.
    std::uint8_t id = 0;
    // Position in the HUD.
    engine::Vector2 coord;
    Size size;
    // Whether the button is shown.
    bool enabled = false;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("id", self.id);
        visit("coord", self.coord);
        visit("size", self.size);
        visit("enabled", self.enabled);
    }
    friend void to_json(engine::Json& json, const ButtonMap& record);
    friend void from_json(const engine::Json& json, ButtonMap& record);
};
