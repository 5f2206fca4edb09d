#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

class UIOstrelSprite;

namespace Module::UI {

// A crown icon tinted as earned or not earned, that can pop in.
class UICrown : public engine::Component {
public:
    static constexpr const char* TypeName = "UICrown";

    engine::Color activeColor{1.0f, 0.9f, 0.0f, 1.0f};
    engine::Color deactiveColor{1.0f, 1.0f, 1.0f, 0.3f};

    // Shows the crown (it never hides it) in the earned or the not-earned colour.
    void SetActive(bool active);
    // Pops the crown in after the delay: from four times its size and from transparent.
    void Animate(float delay = 0.0f);

protected:
    void OnCreate() override;

private:
    UIOstrelSprite* Sprite();

    engine::Ref<UIOstrelSprite> sprite;
};

} // namespace Module::UI
