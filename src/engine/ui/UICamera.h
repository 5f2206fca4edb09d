#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/device/HandlerList.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/time/FrameLoop.h"

#include <map>

namespace engine {

class Camera;
class SceneObject;
class UIRoot;

// The camera that draws a UI root and turns touches and the mouse into its events. It keeps the engine camera on its
// object orthographic over the root's virtual height. Once a frame it hit-tests every pointer against the enabled UI
// colliders, the top-most by panel depth and then widget depth taking the touch, and delivers hover, press, release,
// click, double click, selection, drag and scroll to the event receivers on that object only.
class UICamera : public Component {
public:
    enum class ControlScheme { Mouse, Touch, Controller };
    // When a release over the pressed object counts as a click.
    enum class ClickNotification { None, Always, BasedOnDelta };

    // Touch ids of the mouse buttons; fingers use their own ids from 0 up.
    static constexpr int LeftMouseId = -1;
    static constexpr int RightMouseId = -2;
    static constexpr int MiddleMouseId = -3;
    // Seconds between two clicks on one object that make a double click.
    static constexpr float DoubleClickSeconds = 0.25f;

    // One pointer as the camera follows it between press and release.
    struct Touch {
        int id = 0;
        Vector2 position;         // screen pixels
        Vector2 delta;            // since the last frame
        Vector2 totalDelta;       // since the press
        Ref<SceneObject> current; // under the pointer now
        Ref<SceneObject> pressed; // took the press
        Ref<SceneObject> dragged; // receives the drag events
        ClickNotification clickNotification = ClickNotification::BasedOnDelta;
        bool isDown = false;
        bool dragStarted = false;
    };

    // Pixels a pointer must travel after its press before a drag starts; a drag never ends in a click.
    static float mouseDragThreshold;
    static float touchDragThreshold;

    // The touch whose event is being delivered, or null between event steps.
    static Touch* CurrentTouch();
    static int CurrentTouchId();
    static ControlScheme CurrentScheme();
    static void SetCurrentScheme(ControlScheme scheme);
    static SceneObject* HoveredObject();
    static void SetHoveredObject(SceneObject* object);
    static SceneObject* SelectedObject();
    static void SetSelectedObject(SceneObject* object);
    // The object a gamepad or the keyboard points at.
    static SceneObject* ControllerNavigationObject();
    static void SetControllerNavigationObject(SceneObject* object);
    // Where the last pointer event happened, in world units.
    static Vector3 LastWorldPosition();
    static Vector2 LastTouchPosition();
    // True while a pointer is over a UI collider.
    static bool IsOverUI();
    // True while a pointer of any enabled UI camera holds the object it pressed.
    static bool IsPressed(const SceneObject& object);

    // Global hooks, raised for every object's event after its receivers ran.
    static HandlerList<SceneObject*, bool>& onPress();
    static HandlerList<SceneObject*>& onClick();
    static HandlerList<SceneObject*>& onDragStart();
    static HandlerList<SceneObject*, Vector2>& onDrag();
    static HandlerList<SceneObject*>& onDragEnd();
    static HandlerList<SceneObject*, float>& onScroll();
    static HandlerList<SceneObject*, bool>& onHover();
    static HandlerList<SceneObject*, bool>& onSelect();

    // Screen pixels to world units on the UI plane of this camera's root, and back.
    Vector3 ScreenToWorld(Vector2 pixels) const;
    Vector2 WorldToScreen(const Vector3& world) const;
    // The top-most touchable object under the screen point, or null.
    SceneObject* Raycast(Vector2 pixels) const;

    // One frame's event step; the frame loop runs it, tests and tools may too.
    void ProcessEvents();
    // The root this camera draws and serves: the one above it, else the first enabled root.
    UIRoot* Root() const;
    // The engine camera that draws the root (on the same object).
    Camera* GetCamera() const;

    bool useMouse = true;
    bool useTouch = true;
    // While an enabled camera is exclusive, only it hears the pointers (a screen above the game's that nothing
    // under it may be touched through).
    bool exclusive = false;
    static bool AnExclusiveCameraListens();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void FitCamera();
    void ProcessTouches();
    void ProcessMouse();
    void ProcessPointer(Touch& touch, Vector2 position, bool pressedNow, bool releasedNow, bool cancelled);
    void Press(Touch& touch);
    void Move(Touch& touch);
    void Release(Touch& touch, bool cancelled);
    float DragThreshold() const;

    struct LastClick {
        Ref<SceneObject> object;
        double time = 0.0;
    };

    bool Holds(const SceneObject& object) const;

    std::map<int, Touch> touches;
    std::map<int, LastClick> lastClicks;
    FrameLoop::SubscriptionId subscription = 0;
};

} // namespace engine
