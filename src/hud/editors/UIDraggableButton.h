#pragma once

#include "engine/core/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"
#include "engine/math/Vector3.h"
#include "engine/ui/UIEventReceiver.h"
#include "hud/editors/IDraggable.h"
#include "hud/editors/UIControlSchemeButton.h"

#include <cstdint>
#include <string>

namespace engine {
class Transform;
class UIPanel;
} // namespace engine

namespace Module::UI {

class IEditLayoutMenu;

// A layout editor's button that the player drags within the editor's area; it snaps to whole units, moves its mirror
// partner with it while mirroring is on, and records where it ends up.
class UIDraggableButton : public UIControlSchemeButton, public IDraggable, public engine::UIEventReceiver {
public:
    static constexpr const char* TypeName = "UIDraggableButton";

    engine::Ref<UIDraggableButton> mySymmetric;
    engine::Ref<engine::UIPanel> clampingPanel;
    bool isLeft = false;
    int minWidth = 250;
    int minHeight = 250;
    int maxWidth = 550;
    int maxHeight = 550;
    // Per-axis drag factor in the button's local space.
    engine::Vector3 scale{1.0f, 1.0f, 0.0f};
    engine::Transform* target = nullptr;
    engine::Plane mPlane;
    engine::Vector3 mTargetPos;
    engine::Vector3 mLastPos;
    engine::Bounds mBounds;
    int mTouchID = 0;
    bool mStarted = false;
    bool mPressed = false;
    IEditLayoutMenu* menu = nullptr;
    bool reset = true;

    engine::UIWidget* Widget() override { return UIControlSchemeButton::Widget(); }
    void Resize() override;
    void AssignMap() override;
    int MinWidth() const override { return minWidth; }
    int MinHeight() const override { return minHeight; }
    int MaxWidth() const override { return maxWidth; }
    int MaxHeight() const override { return maxHeight; }

    void UpdateBounds();
    void CancelMovement();
    void Move(const engine::Vector3& worldDelta);
    void Clamp();
    void SetSymmetric();
    // Run on the partner of the button that changed: its size and mirrored place.
    void ChangeSymmetric();

    void OnPress(bool isPressed) override;
    void OnDrag(engine::Vector2 delta) override;
    void OnDragEnd() override;

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool TakesPress() const;
    bool SymmetricOn() const;

    std::string symmetricPath;
};

} // namespace Module::UI
