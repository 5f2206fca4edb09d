/*
 * Binds one pad input to one driving action by polling the pad while the button waits. Press locks
 * the button and starts a task that scans once a frame; a found input goes to ButtonSelected,
 * which stores it, tells the scheme and cancels the token, and that ends the task. The waiting
 * flag is cleared only as the task finishes, and Press refuses while it is set, so two waits never
 * share the token source.
 */
#include "hud/editors/UIGamepadButton.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputNames.h"
#include "engine/tasks/Awaiters.h"
#include "foundation/input/InputManager.h"
#include "foundation/input/JoystickInputs.h"
#include "hud/controls/UIControlScheme.h"
#include "hud/editors/IEditLayoutMenu.h"

#include <algorithm>
#include <exception>

namespace Module::UI {

namespace {

bool IsVerticalAxis(const std::string& input) {
    return input == "Left_Stick_Vertical" || input == "Right_Stick_Vertical" || input == "Dpad_Vertical";
}

template <typename List> bool Listed(const List& list, int number) {
    return std::find(list.begin(), list.end(), number) != list.end();
}

} // namespace

void UIGamepadButton::Deserialize(const engine::Json& data) {
    UIOstrelButton::Deserialize(data);
    const int action = engine::JsonValue(data, "buttonAction", static_cast<int>(buttonAction));
    // Turbo is the upper limit, so an action added after it would be refused until this check is
    // widened. A refused number leaves the default action in place.
    if (action >= 0 && action <= static_cast<int>(GamepadButtonAction::Turbo)) {
        buttonAction = static_cast<GamepadButtonAction>(action);
    }
}

void UIGamepadButton::OnCreate() {
    UIOstrelButton::OnCreate();
    menu = GetSceneObject().FindInParents<IEditLayoutMenu>(true);
    OwnerScheme();
    AddOnPressListener(Callback<bool>(this, &UIGamepadButton::Press));
}

void UIGamepadButton::OnDestroy() {
    RemoveOnPressListener(Callback<bool>(this, &UIGamepadButton::Press));
    // Stops a running wait before the base class tears the button down.
    cts.Cancel();
    UIOstrelButton::OnDestroy();
}

UIControlScheme* UIGamepadButton::OwnerScheme() {
    if (!scheme) {
        scheme = GetSceneObject().FindInParents<UIControlScheme>(true);
    }
    return scheme.Get();
}

bool UIGamepadButton::IsTextVisible() const {
    return label && label->GetSceneObject().ActiveInHierarchy();
}

void UIGamepadButton::Press(bool pressed) {
    if (menu == nullptr) {
        menu = GetSceneObject().FindInParents<IEditLayoutMenu>(true);
    }
    // Releases are ignored, and so are presses without a pad, during this button's own wait or
    // while the menu reports that a binding is being edited.
    if (!pressed || waiting || !InputManager::JosytickPlugged(0.0f) || (menu && menu->IsGamepadControlsEditing())) {
        return;
    }
    SetInteractable(false);
    if (UIControlScheme* owner = OwnerScheme()) {
        owner->OnGamepadControlInputWaiting(*this);
    }
    SetText("EditScheme.GPad_PressButton");
    // A cancelled source stays cancelled, so each wait needs a new one. It must be in place before
    // the task starts, because the task takes its token at once.
    cts = engine::CancellationTokenSource();
    WaitForButtonAsync().Forget();
}

engine::Task<void> UIGamepadButton::WaitForButtonAsync() {
    const engine::CancellationToken token = cts.Token();
    waiting = true;
    // The button can be destroyed while the task is suspended, so it is reached through this
    // reference and checked again after each await instead of using the members directly.
    const engine::Ref<UIGamepadButton> self = this;
    while (!token.IsCancellationRequested()) {
        try {
            // Waiting comes before scanning, so the first look at the pad falls on the frame after
            // the press.
            co_await engine::NextFrame(token);
        } catch (const engine::OperationCanceledException&) {
            break;
        }
        UIGamepadButton* button = self.Get();
        if (button == nullptr || token.IsCancellationRequested()) {
            break;
        }
        // A failed scan is logged and the wait goes on with the next frame; letting the error out
        // would end the task with the waiting flag still set.
        try {
            button->ScanInputs();
        } catch (const std::exception& error) {
            engine::Log::Warning("The gamepad binding's look at the pad failed: {}", error.what());
        }
    }
    if (UIGamepadButton* button = self.Get()) {
        button->waiting = false;
    }
}

void UIGamepadButton::ScanInputs() {
    const engine::CancellationToken token = cts.Token();
    for (const std::string_view name : JoystickInputs::Buttons) {
        ScanButton(name);
    }
    // ButtonSelected cancels this token, so an input found in one group keeps the later groups
    // from overwriting it. Inside a group there is no check: of two buttons that go down in the
    // same frame, the one scanned later stays.
    if (token.IsCancellationRequested()) {
        return;
    }
    for (const std::string_view name : JoystickInputs::Axises) {
        ScanAxis(name);
    }
    if (token.IsCancellationRequested()) {
        return;
    }
    // Numbered inputs are tried after the named ones, so a name from the lists wins when both
    // would match in one frame.
    for (int number = engine::InputNames::FirstGenericButton; number <= engine::InputNames::LastGenericButton;
         ++number) {
        if (!Listed(JoystickInputs::specialButtons, number)) {
            ScanButton("Button" + std::to_string(number));
        }
    }
    if (token.IsCancellationRequested()) {
        return;
    }
    for (int number = engine::InputNames::FirstGenericAxis; number <= engine::InputNames::LastGenericAxis; ++number) {
        if (!Listed(JoystickInputs::specialAxises, number)) {
            ScanAxis("Axis" + std::to_string(number));
        }
    }
}

void UIGamepadButton::ScanButton(std::string_view name) {
    if (engine::Input::GetButtonDown(name)) {
        ButtonSelected(std::string(name), 1.0f);
    }
}

void UIGamepadButton::ScanAxis(std::string_view name) {
    const float value = engine::Input::GetAxisRaw(name);
    // The threshold itself does not bind: 0.5 gives 1, -0.4 gives -1, and 0.33 or 0.2 gives
    // nothing.
    if (value > BindThreshold || value < -BindThreshold) {
        ButtonSelected(std::string(name), value > 0.0f ? 1.0f : -1.0f);
    }
}

void UIGamepadButton::ButtonSelected(const std::string& button, float val) {
    if (buttonAction == GamepadButtonAction::Handbrake) {
        // A bound handbrake is a manual one.
        PlayerDB::Settings().autoHandbrake = false;
    }
    if (buttonAction == GamepadButtonAction::Brake && IsVerticalAxis(button)) {
        // The brake is the down direction, whichever way was pushed.
        val = -1.0f;
    }
    // Set before the scheme is called, since the scheme receives this button and not the new
    // values.
    map = {button, val};
    SetTextRaw(JoystickInputs::GetName(map.Key));
    if (UIControlScheme* owner = OwnerScheme()) {
        owner->SetSelectedGamepadButton(*this);
    }
    SetInteractable(true);
    cts.Cancel();
}

void UIGamepadButton::SetButtonName(const GamepadButtonMap& bindings) {
    map = bindings.GetButtonByAction(buttonAction);
    ShowBinding();
}

void UIGamepadButton::ShowBinding() {
    if (buttonAction == GamepadButtonAction::Handbrake && PlayerDB::Settings().autoHandbrake) {
        SetText("Options.Auto");
    } else {
        SetTextRaw(JoystickInputs::GetName(map.Key));
    }
}

// The wait does not touch the map, so giving up leaves the former binding in force.
void UIGamepadButton::Cancel() {
    SetText(JoystickInputs::GetName(map.Key));
    SetInteractable(true);
    cts.Cancel();
}

} // namespace Module::UI
