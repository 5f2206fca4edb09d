/*
 * Fades a panel's widget to zero and leaves the object in place; without a widget the panel is
 * destroyed and seconds is unused.
 */
#include "hud/finish/FinishPanelHide.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UIRect.h"
#include "ui/widgets/WidgetTweenExtensions.h"

namespace Module::UI {

void HideFinishPanel(engine::SceneObject& panel, float seconds) {
    if (auto* widget = panel.GetComponent<engine::UIRect>()) {
        WidgetTweenExtensions::DOFade(*widget, 0.0f, seconds, true);
        return;
    }
    engine::Destroy(&panel);
}

} // namespace Module::UI
