#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UIEventReceiver.h"

#include <functional>

namespace engine {

// Hands an object's UI events to callbacks, for code that reacts to a widget without a component of its own.
class UIEventListener : public Component, public UIEventReceiver {
public:
    // The listener on the object, added when there is none.
    static UIEventListener& Get(SceneObject& object);

    std::function<void(SceneObject&, bool)> onHover;
    std::function<void(SceneObject&, bool)> onPress;
    std::function<void(SceneObject&)> onClick;
    std::function<void(SceneObject&)> onDoubleClick;
    std::function<void(SceneObject&, bool)> onSelect;
    std::function<void(SceneObject&)> onDragStart;
    std::function<void(SceneObject&, Vector2)> onDrag;
    std::function<void(SceneObject&, SceneObject*)> onDragOver;
    std::function<void(SceneObject&)> onDragEnd;
    std::function<void(SceneObject&, float)> onScroll;

    void OnHover(bool isOver) override;
    void OnPress(bool isPressed) override;
    void OnClick() override;
    void OnDoubleClick() override;
    void OnSelect(bool selected) override;
    void OnDragStart() override;
    void OnDrag(Vector2 delta) override;
    void OnDragOver(SceneObject* dragged) override;
    void OnDragEnd() override;
    void OnScroll(float delta) override;
};

} // namespace engine
