#pragma once

namespace engine {
class UIPanel;
}

namespace Module::UI {

// How a scheme, its draggable buttons and its gamepad binding buttons talk back to the layout editor that holds them.
class IEditLayoutMenu {
public:
    virtual ~IEditLayoutMenu() = default;

    virtual void SetSaved(bool saved) = 0;
    // The left and right buttons move as mirror images.
    virtual bool SymmetricOn() const = 0;
    // A gamepad binding waits for an input.
    virtual bool IsGamepadControlsEditing() const = 0;
    // The area the buttons may not leave.
    virtual engine::UIPanel* ClampingPanel() = 0;
    virtual void OnGamepadControlsEditEnd() = 0;
    virtual void OnGamepadControlsWaiting() = 0;
    virtual void SetInteractable(bool interactable) = 0;
};

} // namespace Module::UI
