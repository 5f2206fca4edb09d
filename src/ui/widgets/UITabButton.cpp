/*
 * Marks the tab active when the given id is its own and otherwise restores the plain look, so one
 * id sent to several tabs lights the matching one.
 */
#include "ui/widgets/UITabButton.h"

#include "ui/widgets/UIOstrelSprite.h"

namespace Module::UI {

void UITabButton::ClickedTabButtonMsg(int instanceId) {
    const bool active = instanceId == GetInstanceID();
    if (UIOstrelSprite* marker = selected.Get()) {
        marker->SetEnabled(active);
    }
    const engine::Color colour = active ? selectedColor : orgLabelColor;
    if (UIOstrelLabel* text = label.Get()) {
        text->SetColor(colour);
    }
    if (UIOstrelSprite* image = icon.Get()) {
        image->SetColor(colour);
    }
}

} // namespace Module::UI
