#pragma once

#include "ui/widgets/UIOstrelButton.h"

namespace Module::UI {

// A tab of a tab group that shows whether it is the group's active one: a marker, and its label and icon coloured.
class UITabButton : public UIOstrelButton {
public:
    static constexpr const char* TypeName = "UITabButton";

    // The active-tab marker.
    engine::Ref<UIOstrelSprite> selected;
    engine::Ref<UIOstrelSprite> icon;
    engine::Color selectedColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color orgLabelColor{0.0f, 0.0f, 0.0f, 1.0f};

    void ClickedTabButtonMsg(int instanceId) override;
};

} // namespace Module::UI
