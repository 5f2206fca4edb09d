#pragma once

#include "engine/core/Component.h"

namespace Module::UI {

// Gives its texture the height set for the screen's aspect class, each time it is enabled.
class StrechTexture : public engine::Component {
public:
    static constexpr const char* TypeName = "StrechTexture";

    int height_22_9 = 877;
    int height_21_9 = 877;
    int height_18_9 = 877;
    int height_16_9 = 877;
    int height_16_10 = 877;
    int height_4_3 = 877;
    int height_5_3 = 877;
    int height_3_2 = 877;

    void Deserialize(const engine::Json& data) override;
    void Resize();

protected:
    void OnEnable() override;
};

} // namespace Module::UI
