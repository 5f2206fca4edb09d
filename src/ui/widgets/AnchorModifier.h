#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UIRect.h"

// Lets a widget follow its anchors every frame for a short while after it is enabled or the language changes (texts,
// and so sizes, change then), and then falls back to the kit's cheaper anchoring when enabled.
class AnchorModifier : public engine::Component {
public:
    using AnchorUpdate = engine::UIRect::AnchorUpdate;

    static constexpr const char* TypeName = "AnchorModifier";
    // The mode after the delay.
    static constexpr AnchorUpdate to = AnchorUpdate::OnEnable;

    // The rectangle to control; the one on this object when not set.
    engine::Ref<engine::UIRect> rect;
    AnchorUpdate from = AnchorUpdate::OnUpdate;
    float delay = 1.0f; // seconds of real time

    void Deserialize(const engine::Json& data) override;

    // Anchors by `from` now and by `to` once `delay` has passed. Every call schedules its own switch.
    void Set();
    void OnLocalize();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
