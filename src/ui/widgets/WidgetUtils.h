#pragma once

namespace engine {
class UIWidget;
}

// Null-safe helpers for widgets that templates may leave out.
class WidgetUtils {
public:
    // Shows or hides the widget's object; a missing widget is ignored.
    static void SetActive(engine::UIWidget* widget, bool active);
};
