/*
 * Turns touch and mouse input into UI events once a frame. ProcessEvents picks touches or the
 * mouse, and ProcessPointer follows each pointer: Raycast finds the object under it, then Press,
 * Move and Release deliver events through Notify, followed by a global hook where one exists. What
 * a pointer holds lives in the camera's own touches map, while hover, selection, scheme and the
 * list of enabled cameras are shared through State(). OnEnable joins the frame loop and that list,
 * and OnDisable must leave both, as they hold the raw this pointer.
 */
#include "engine/ui/UICamera.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/time/FrameOrder.h"
#include "engine/time/Time.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIEventReceiver.h"
#include "engine/ui/UIRoot.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <vector>

namespace engine {

namespace {

// Shared by every UICamera, so there is one hover, one selection and one current touch however
// many cameras are enabled. currentTouch points into a camera's touches map or at a local in
// ProcessMouse, so it must not be kept after the event.
struct EventState {
    UICamera::Touch* currentTouch = nullptr;
    UICamera::ControlScheme scheme = UICamera::ControlScheme::Touch;
    Ref<SceneObject> hovered;
    Ref<SceneObject> selected;
    Ref<SceneObject> controllerCurrent;
    Vector3 lastWorldPosition;
    Vector2 lastTouchPosition;
    bool overUI = false;
    std::vector<const UICamera*> enabled;
};

EventState& State() {
    static EventState state;
    return state;
}

// Runs each receiver on the object; one that throws is logged and the others still hear the event.
void Notify(SceneObject* object, const char* eventName, const std::function<void(UIEventReceiver&)>& deliver) {
    if (!IsAlive(object) || !object->ActiveInHierarchy()) {
        return;
    }
    // Receivers are gathered before the first one runs, because a handler may add or remove
    // components and upset a walk over the live list. Each is then looked up again, and one that
    // an earlier handler destroyed or disabled is skipped.
    std::vector<Ref<Component>> receivers;
    for (const auto& component : object->Components()) {
        if (dynamic_cast<UIEventReceiver*>(component.get()) && component->IsEnabled()) {
            receivers.emplace_back(component.get());
        }
    }
    for (const Ref<Component>& receiver : receivers) {
        if (Component* live = receiver.Get(); live && live->IsActiveAndEnabled()) {
            try {
                deliver(*dynamic_cast<UIEventReceiver*>(live));
            } catch (const std::exception& error) {
                Log::Error("The UI {} event on '{}' failed: {}", eventName, object->Name(), error.what());
            }
        }
    }
}

} // namespace

float UICamera::mouseDragThreshold = 4.0f;
float UICamera::touchDragThreshold = 40.0f;

UICamera::Touch* UICamera::CurrentTouch() {
    return State().currentTouch;
}
int UICamera::CurrentTouchId() {
    return State().currentTouch ? State().currentTouch->id : LeftMouseId;
}
UICamera::ControlScheme UICamera::CurrentScheme() {
    return State().scheme;
}
void UICamera::SetCurrentScheme(ControlScheme scheme) {
    State().scheme = scheme;
}
SceneObject* UICamera::HoveredObject() {
    return State().hovered.Get();
}
SceneObject* UICamera::SelectedObject() {
    return State().selected.Get();
}
SceneObject* UICamera::ControllerNavigationObject() {
    return State().controllerCurrent.Get();
}
void UICamera::SetControllerNavigationObject(SceneObject* object) {
    State().controllerCurrent = object;
}
Vector3 UICamera::LastWorldPosition() {
    return State().lastWorldPosition;
}
Vector2 UICamera::LastTouchPosition() {
    return State().lastTouchPosition;
}
bool UICamera::IsOverUI() {
    return State().overUI;
}

bool UICamera::IsPressed(const SceneObject& object) {
    for (const UICamera* camera : State().enabled) {
        if (camera->Holds(object)) {
            return true;
        }
    }
    return false;
}

// Release clears isDown before it notifies, so this pointer no longer counts inside
// OnPress(false); Press sets isDown and pressed before OnPress(true), so there it does.
bool UICamera::Holds(const SceneObject& object) const {
    for (const auto& [id, touch] : touches) {
        if (touch.isDown && touch.pressed.Get() == &object) {
            return true;
        }
    }
    return false;
}

// The new object is stored before anyone is told, so a handler that asks for HoveredObject sees
// the new one. The old object hears false before the new one hears true, and setting the same
// object again sends nothing.
void UICamera::SetHoveredObject(SceneObject* object) {
    SceneObject* previous = State().hovered.Get();
    if (previous == object) {
        return;
    }
    State().hovered = object;
    if (previous) {
        Notify(previous, "hover", [](UIEventReceiver& receiver) { receiver.OnHover(false); });
        onHover().Raise(previous, false);
    }
    if (object) {
        Notify(object, "hover", [](UIEventReceiver& receiver) { receiver.OnHover(true); });
        onHover().Raise(object, true);
    }
}

void UICamera::SetSelectedObject(SceneObject* object) {
    SceneObject* previous = State().selected.Get();
    if (previous == object) {
        return;
    }
    State().selected = object;
    if (previous) {
        Notify(previous, "select", [](UIEventReceiver& receiver) { receiver.OnSelect(false); });
        onSelect().Raise(previous, false);
    }
    if (object) {
        Notify(object, "select", [](UIEventReceiver& receiver) { receiver.OnSelect(true); });
        onSelect().Raise(object, true);
    }
}

// Each hook owns one handler list, built on its first call, and labels it with its own name, such
// as "UI onPress".
#define UI_EVENT_HOOK(name, ...)                                                                                       \
    HandlerList<__VA_ARGS__>& UICamera::name() {                                                                       \
        static HandlerList<__VA_ARGS__> handlers("UI " #name);                                                         \
        return handlers;                                                                                               \
    }
UI_EVENT_HOOK(onPress, SceneObject*, bool)
UI_EVENT_HOOK(onClick, SceneObject*)
UI_EVENT_HOOK(onDragStart, SceneObject*)
UI_EVENT_HOOK(onDrag, SceneObject*, Vector2)
UI_EVENT_HOOK(onDragEnd, SceneObject*)
UI_EVENT_HOOK(onScroll, SceneObject*, float)
UI_EVENT_HOOK(onHover, SceneObject*, bool)
UI_EVENT_HOOK(onSelect, SceneObject*, bool)
#undef UI_EVENT_HOOK

UIRoot* UICamera::Root() const {
    UIRoot* own = GetSceneObject().FindInParents<UIRoot>();
    return own ? own : UIRoot::First();
}

// Measures from the screen's centre, which lies on the root's position, and scales pixels to
// units. On a 1280x720 screen with an adjustment of 2 and the root at the origin, pixel (740, 360)
// is 100 pixels right of the centre and maps to (200, 0). Without a root, one pixel is one unit
// around the origin.
Vector3 UICamera::ScreenToWorld(Vector2 pixels) const {
    const UIRoot* root = Root();
    const float scale = root ? root->PixelSizeAdjustment() : 1.0f;
    const Vector3 centre = root ? root->GetTransform().Position() : Vector3{};
    const Vector2 half{Screen::Width() * 0.5f, Screen::Height() * 0.5f};
    return centre + Vector3{(pixels.x - half.x) * scale, (pixels.y - half.y) * scale};
}

// Undoes ScreenToWorld, so the two must change together; the world z is ignored.
Vector2 UICamera::WorldToScreen(const Vector3& world) const {
    const UIRoot* root = Root();
    const float scale = root ? root->PixelSizeAdjustment() : 1.0f;
    const Vector3 centre = root ? root->GetTransform().Position() : Vector3{};
    const Vector2 half{Screen::Width() * 0.5f, Screen::Height() * 0.5f};
    return {(world.x - centre.x) / scale + half.x, (world.y - centre.y) / scale + half.y};
}

SceneObject* UICamera::Raycast(Vector2 pixels) const {
    const Vector3 world = ScreenToWorld(pixels);
    const UICollider* best = nullptr;
    int bestPanel = 0;
    int bestWidget = 0;
    for (const UICollider* collider : UICollider::Enabled()) {
        if (!collider->IsActiveAndEnabled() || !collider->ContainsWorldPoint(world) || !collider->IsVisibleAt(world)) {
            continue;
        }
        const int panelDepth = collider->PanelDepth();
        const int widgetDepth = collider->WidgetDepth();
        // Widget depth only decides between equal panels: widget 0 on panel 2 beats widget 5 on
        // panel 1. When both depths are equal, >= gives the hit to the collider later in the
        // enabled list.
        if (!best || panelDepth > bestPanel || (panelDepth == bestPanel && widgetDepth >= bestWidget)) {
            best = collider;
            bestPanel = panelDepth;
            bestWidget = widgetDepth;
        }
    }
    return best ? &best->GetSceneObject() : nullptr;
}

float UICamera::DragThreshold() const {
    return State().scheme == ControlScheme::Touch ? touchDragThreshold : mouseDragThreshold;
}

Camera* UICamera::GetCamera() const {
    return GetSceneObject().GetComponent<Camera>();
}

void UICamera::FitCamera() {
    Camera* view = GetCamera();
    const UIRoot* root = Root();
    if (!view || !root) {
        return;
    }
    // Centred on the root and looking along +z at the UI plane, as ScreenToWorld maps touches.
    view->SetOrthographic(true);
    view->SetOrthographicSize(root->ActiveHeight() * 0.5f);
}

bool UICamera::AnExclusiveCameraListens() {
    return std::any_of(State().enabled.begin(), State().enabled.end(),
                       [](const UICamera* camera) { return camera->exclusive; });
}

void UICamera::ProcessEvents() {
    FitCamera();
    if (!exclusive && AnExclusiveCameraListens()) {
        // The pointers are the exclusive camera's: what this one held is let go unheard.
        touches.clear();
        return;
    }
    State().overUI = false;
    // One source per frame: where touch is supported and wanted, the mouse is not read.
    if (useTouch && Input::TouchSupported()) {
        ProcessTouches();
    } else if (useMouse) {
        ProcessMouse();
    }
    State().currentTouch = nullptr;
}

void UICamera::ProcessTouches() {
    for (const engine::Touch& input : Input::Touches()) {
        // A finger first seen after its Began phase gets a new entry with isDown false, so it
        // neither drags nor releases anything.
        Touch& touch = touches[input.fingerId];
        touch.id = input.fingerId;
        State().scheme = ControlScheme::Touch;
        const bool began = input.phase == TouchPhase::Began;
        const bool ended = input.phase == TouchPhase::Ended || input.phase == TouchPhase::Cancelled;
        ProcessPointer(touch, input.position, began, ended, input.phase == TouchPhase::Cancelled);
        if (ended) {
            touches.erase(input.fingerId);
        }
    }
}

void UICamera::ProcessMouse() {
    const Vector2 position = Input::MousePosition();
    State().scheme = ControlScheme::Mouse;
    bool anyHeld = false;
    for (int button = 0; button < 3; ++button) {
        const bool down = Input::GetMouseButtonDown(button);
        const bool held = Input::GetMouseButton(button);
        const bool up = Input::GetMouseButtonUp(button);
        anyHeld = anyHeld || held;
        // Buttons 0, 1 and 2 become ids -1, -2 and -3, matching LeftMouseId, RightMouseId and
        // MiddleMouseId.
        const int id = LeftMouseId - button;
        auto known = touches.find(id);
        if (!down && !held && !up && known == touches.end()) {
            continue;
        }
        Touch& touch = touches[id];
        touch.id = id;
        // A known button that is neither held nor newly down is released even when no up event
        // came. A press and release within one frame sets both flags, so Press and Release both
        // run.
        ProcessPointer(touch, position, down, up || (!held && !down), false);
        if (!held) {
            touches.erase(id);
        }
    }
    // Hover follows the mouse while no button is held, as a press keeps its object until release.
    if (!anyHeld) {
        SceneObject* over = Raycast(position);
        State().overUI = State().overUI || over != nullptr;
        SetHoveredObject(over);
        const float wheel = Input::State().scrollWheel;
        if (wheel != 0.0f && over) {
            // A wheel turn has no press behind it, so a temporary touch lets receivers read
            // CurrentTouch; the shared pointer is cleared before this local goes out of scope.
            Touch scrolling;
            scrolling.id = LeftMouseId;
            scrolling.position = position;
            scrolling.current = over;
            State().currentTouch = &scrolling;
            Notify(over, "scroll", [wheel](UIEventReceiver& receiver) { receiver.OnScroll(wheel); });
            onScroll().Raise(over, wheel);
            State().currentTouch = nullptr;
        }
    }
}

void UICamera::ProcessPointer(Touch& touch, Vector2 position, bool pressedNow, bool releasedNow, bool cancelled) {
    State().currentTouch = &touch;
    // A press has no earlier position to measure from, so its delta is zero instead of a jump from
    // the old place.
    touch.delta = pressedNow ? Vector2{} : position - touch.position;
    touch.position = position;
    touch.current = Raycast(position);
    State().lastTouchPosition = position;
    State().lastWorldPosition = ScreenToWorld(position);
    State().overUI = State().overUI || touch.current;
    if (pressedNow) {
        Press(touch);
    } else if (touch.isDown) {
        Move(touch);
    }
    if (releasedNow && touch.isDown) {
        Release(touch, cancelled);
    }
    State().currentTouch = nullptr;
}

void UICamera::Press(Touch& touch) {
    touch.isDown = true;
    touch.totalDelta = {};
    touch.dragStarted = false;
    touch.dragged = nullptr;
    // Reset before OnPress is sent, so a receiver can choose another rule for this press through
    // CurrentTouch.
    touch.clickNotification = ClickNotification::BasedOnDelta;
    touch.pressed = touch.current;
    SceneObject* pressed = touch.pressed.Get();
    if (pressed) {
        Notify(pressed, "press", [](UIEventReceiver& receiver) { receiver.OnPress(true); });
        onPress().Raise(pressed, true);
    }
    // Only the left button and fingers select; the other buttons leave the selection alone.
    if (touch.id != RightMouseId && touch.id != MiddleMouseId) {
        SetSelectedObject(pressed);
    }
}

void UICamera::Move(Touch& touch) {
    if (touch.delta.x == 0.0f && touch.delta.y == 0.0f) {
        return;
    }
    touch.totalDelta = touch.totalDelta + touch.delta;
    SceneObject* pressed = touch.pressed.Get();
    if (!pressed) {
        return;
    }
    // With the mouse threshold of 4, moves of 3 and then 2 pixels in one direction add up to 5 and
    // start the drag on the second move, which sends OnDrag with its own delta of 2, not 5.
    // dragStarted stays set until the next press, even if the pointer returns.
    if (!touch.dragStarted && touch.totalDelta.Magnitude() > DragThreshold()) {
        touch.dragStarted = true;
        touch.dragged = pressed;
        Notify(pressed, "drag start", [](UIEventReceiver& receiver) { receiver.OnDragStart(); });
        onDragStart().Raise(pressed);
    }
    if (!touch.dragStarted) {
        return;
    }
    SceneObject* dragged = touch.dragged.Get();
    if (!dragged) {
        return;
    }
    const Vector2 delta = touch.delta;
    Notify(dragged, "drag", [delta](UIEventReceiver& receiver) { receiver.OnDrag(delta); });
    onDrag().Raise(dragged, delta);
    if (SceneObject* over = touch.current.Get(); over && over != dragged) {
        Notify(over, "drag over", [dragged](UIEventReceiver& receiver) { receiver.OnDragOver(dragged); });
    }
}

// Events go out in the order drag end, press false, click, double click. The pressed object hears
// OnPress(false) wherever the pointer is by then, and a cancelled touch gets that but no click.
void UICamera::Release(Touch& touch, bool cancelled) {
    touch.isDown = false;
    if (SceneObject* dragged = touch.dragged.Get(); touch.dragStarted && dragged) {
        Notify(dragged, "drag end", [](UIEventReceiver& receiver) { receiver.OnDragEnd(); });
        onDragEnd().Raise(dragged);
    }
    SceneObject* pressed = touch.pressed.Get();
    if (!pressed) {
        return;
    }
    Notify(pressed, "press", [](UIEventReceiver& receiver) { receiver.OnPress(false); });
    onPress().Raise(pressed, false);
    const bool moved = touch.totalDelta.Magnitude() > DragThreshold();
    // BasedOnDelta refuses the click once a drag has started, even if the pointer came back to
    // where it began, while Always allows it. Either way the pointer must still be over the
    // pressed object.
    const bool clicks = touch.clickNotification == ClickNotification::Always ||
                        (touch.clickNotification == ClickNotification::BasedOnDelta && !moved && !touch.dragStarted);
    if (!cancelled && clicks && touch.current.Get() == pressed) {
        Notify(pressed, "click", [](UIEventReceiver& receiver) { receiver.OnClick(); });
        onClick().Raise(pressed);
        const double now = Time::RealtimeSinceStartup();
        LastClick& last = lastClicks[touch.id];
        // Clicks on one object at 10.0, 10.2 and 10.3 seconds give one double click, at 10.2: it
        // clears the record, so the third click starts a new pair. Records are kept per touch id,
        // so clicks of different buttons never pair up.
        if (last.object.Get() == pressed && now - last.time < DoubleClickSeconds) {
            Notify(pressed, "double click", [](UIEventReceiver& receiver) { receiver.OnDoubleClick(); });
            last.object = nullptr;
        } else {
            last = {pressed, now};
        }
    }
    touch.pressed = nullptr;
    touch.dragged = nullptr;
}

void UICamera::OnEnable() {
    if (!GetCamera()) {
        GetSceneObject().AddComponent<Camera>();
    }
    FitCamera();
    State().enabled.push_back(this);
    subscription = FrameLoop::Subscribe(
        FrameStage::Update, [this] { ProcessEvents(); }, FrameOrder::UiEvents);
}

void UICamera::OnDisable() {
    FrameLoop::Unsubscribe(subscription);
    subscription = 0;
    std::erase(State().enabled, this);
    // Pointers still held are dropped here without a release or drag end event.
    touches.clear();
    lastClicks.clear();
}

} // namespace engine
