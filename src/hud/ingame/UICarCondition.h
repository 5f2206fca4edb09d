#pragma once

#include "engine/core/Component.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/tween/TweenRef.h"

#include <string>
#include <vector>

namespace engine {
class UIRect;
}

namespace Module::Core {
class RacerPlayer;
}

class UIOstrelSprite;

namespace Module::UI {

// The car's silhouette in the race HUD: one sprite per body part coloured by the part's condition (blinking once it
// is nearly gone), the whole widget flashing on each collision.
class UICarCondition : public engine::Component {
public:
    static constexpr const char* TypeName = "UICarCondition";
    // Below this a part blinks between the last two colours; up to BlendBelow it is a fixed blend of them.
    static constexpr float BlinkBelow = 0.25f;
    static constexpr float BlendBelow = 0.38f;
    static constexpr float BlinkSeconds = 0.3f;
    static constexpr float FlashAlpha = 0.2f;
    static constexpr float FlashSeconds = 0.2f;

    // Best condition first.
    std::vector<engine::Color> colors;
    // Engine, drivetrain, tyres, body, then body and tyres again.
    std::vector<engine::Ref<UIOstrelSprite>> parts;
    engine::Ref<engine::UIRect> selfSprite;
    Core::RacerPlayer* racer = nullptr;

    void Set(Core::RacerPlayer& player);
    void OnSlowUpdate(float deltaTime);
    void OnCarDamage();
    void DoColor(UIOstrelSprite& sprite, float val);
    // The steady colour of a condition above the blink.
    engine::Color BandColour(float val) const;

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Blink(UIOstrelSprite& sprite);

    std::vector<std::string> partPaths;
    engine::TweenRef tw;
};

} // namespace Module::UI
