#pragma once

#include "engine/core/Object.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "foundation/input/GamepadButtonAction.h"
#include "foundation/input/GamepadButtonMap.h"
#include "ui/widgets/UIOstrelButton.h"

#include <string>
#include <string_view>

namespace Module::UI {

class IEditLayoutMenu;
class UIControlScheme;

// One driving action's binding in the gamepad view of a layout editor: it shows the bound input and, tapped while a
// pad is connected, waits for the next pad input, which becomes the action's binding.
class UIGamepadButton : public UIOstrelButton {
public:
    static constexpr const char* TypeName = "UIGamepadButton";
    // An axis binds beyond this much travel.
    static constexpr float BindThreshold = 0.33f;

    GamepadButtonAction buttonAction = GamepadButtonAction::Steering;
    engine::Ref<UIControlScheme> scheme;
    GamepadButtonMap::Map map;
    IEditLayoutMenu* menu = nullptr;

    bool IsTextVisible() const;
    bool IsWaiting() const { return waiting; }

    void Press(bool pressed);
    // The pad input chosen for the action, with the half of its axis (1 for a button).
    void ButtonSelected(const std::string& button, float val);
    void SetButtonName(const GamepadButtonMap& bindings);
    void Cancel();

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    // The scheme among the ancestors, looked up until found.
    UIControlScheme* OwnerScheme();
    engine::Task<void> WaitForButtonAsync();
    // One frame's look at the pad, group by group until an input ended the wait.
    void ScanInputs();
    void ScanButton(std::string_view name);
    void ScanAxis(std::string_view name);
    void ShowBinding();

    engine::CancellationTokenSource cts;
    bool waiting = false;
};

} // namespace Module::UI
