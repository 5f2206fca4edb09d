/*
 * Forwards the UI events of one scene object to std::function members, passing the object along so
 * one callback can serve several widgets. Each override goes through the same helper, which
 * ignores events nobody has subscribed to.
 */
#include "engine/ui/UIEventListener.h"

#include "engine/core/SceneObject.h"

namespace engine {

namespace {

// Calling an empty std::function throws, so unset callbacks are skipped here.
template <typename Callback, typename... Args> void Call(const Callback& callback, SceneObject& object, Args... args) {
    if (callback) {
        callback(object, args...);
    }
}

} // namespace

// Repeated calls give the same listener, and each event holds a single callback: assigning one
// replaces whatever was set there before.
UIEventListener& UIEventListener::Get(SceneObject& object) {
    return object.GetOrAddComponent<UIEventListener>();
}

void UIEventListener::OnHover(bool isOver) {
    Call(onHover, GetSceneObject(), isOver);
}
void UIEventListener::OnPress(bool isPressed) {
    Call(onPress, GetSceneObject(), isPressed);
}
void UIEventListener::OnClick() {
    Call(onClick, GetSceneObject());
}
void UIEventListener::OnDoubleClick() {
    Call(onDoubleClick, GetSceneObject());
}
void UIEventListener::OnSelect(bool selected) {
    Call(onSelect, GetSceneObject(), selected);
}
void UIEventListener::OnDragStart() {
    Call(onDragStart, GetSceneObject());
}
void UIEventListener::OnDrag(Vector2 delta) {
    Call(onDrag, GetSceneObject(), delta);
}
void UIEventListener::OnDragOver(SceneObject* dragged) {
    Call(onDragOver, GetSceneObject(), dragged);
}
void UIEventListener::OnDragEnd() {
    Call(onDragEnd, GetSceneObject());
}
void UIEventListener::OnScroll(float delta) {
    Call(onScroll, GetSceneObject(), delta);
}

} // namespace engine
