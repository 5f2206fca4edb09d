/*
 * Switches the scene object that holds a widget, provided the widget is alive.
 */
#include "ui/widgets/WidgetUtils.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UIWidget.h"

void WidgetUtils::SetActive(engine::UIWidget* widget, bool active) {
    if (engine::IsAlive(widget)) {
        widget->GetSceneObject().SetActive(active);
    }
}
