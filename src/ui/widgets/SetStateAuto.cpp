/*
 * Changes the alpha of the widget on the same object once, after a delay counted from creation.
 * Without a widget it does nothing.
 */
#include "ui/widgets/SetStateAuto.h"

#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIWidget.h"
#include "ui/widgets/WidgetTweenExtensions.h"

namespace Module::UI {

void SetStateAuto::Deserialize(const engine::Json& data) {
    ignoreTimeScale = engine::JsonValue(data, "ignoreTimeScale", ignoreTimeScale);
    state = engine::JsonValue(data, "state", state);
    interval = engine::JsonValue(data, "interval", interval);
}

void SetStateAuto::OnCreate() {
    engine::UIWidget* widget = GetSceneObject().GetComponent<engine::UIWidget>();
    if (widget == nullptr) {
        return;
    }
    if (state) {
        // Made invisible at once so that it does not show during the delay. With the default
        // interval of 0.5 the fade starts after half a second and ends at 0.7 seconds, at full
        // alpha.
        widget->SetAlpha(0.0f);
        WidgetTweenExtensions::DOFade(*widget, 1.0f, 0.2f, ignoreTimeScale).SetDelay(interval);
        return;
    }
    engine::Tweens::DelayedCall(
        interval,
        [target = engine::Ref<engine::UIWidget>(widget)] {
            if (target) {
                target->SetAlpha(0.0f);
            }
        },
        ignoreTimeScale)
        .SetTarget(*widget);
}

} // namespace Module::UI
