#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Plane.h"
#include "engine/math/Vector3.h"
#include "engine/ui/UIEventReceiver.h"
#include "engine/ui/UIPivot.h"

namespace engine {
class UIWidget;
}

namespace Module::UI {

class IDraggable;
class IEditLayoutMenu;

// The resize handle inside a draggable button: dragging it changes the button's size at the pivot's edges, within
// the button's limits.
class UIResize : public engine::Component, public engine::UIEventReceiver {
public:
    static constexpr const char* TypeName = "UIResize";

    engine::UIPivot pivot = engine::UIPivot::BottomRight;
    bool updateAnchors = false;
    IDraggable* button = nullptr;
    engine::Ref<engine::UIWidget> target;
    engine::Plane mPlane;
    engine::Vector3 mRayPos;
    engine::Vector3 mLocalPos;
    int mWidth = 0;
    int mHeight = 0;
    IEditLayoutMenu* menu = nullptr;

    void OnDragStart() override;
    void OnDrag(engine::Vector2 delta) override;
    void OnDragEnd() override;

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;

private:
    // Where the ray through the current touch meets the drag plane.
    bool TouchHit(engine::Vector3& hit) const;
};

} // namespace Module::UI
