// The gamepad view of UIControlScheme: the pad picture, the connection line and the binding buttons.
#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/MathFunctions.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "foundation/input/InputManager.h"
#include "foundation/input/JoystickInputs.h"
#include "foundation/playerloop/PlayerLooper.h"
#include "hud/controls/OptionalPart.h"
#include "hud/controls/UIControlScheme.h"
#include "hud/editors/IEditLayoutMenu.h"
#include "hud/editors/UIGamepadButton.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIOstrelSprite.h"

#include <utility>

namespace Module::UI {

namespace {

namespace math = engine::math;

// The pad picture: which parts light up for each input, by the scheme's part names.
const std::pair<const char*, std::vector<const char*>> PictureParts[] = {
    {"Left_Stick_Horizontal", {"leftAnalog"}},
    {"Left_Stick_Vertical", {"leftAnalog"}},
    {"Left_Stick_Push", {"leftAnalog"}},
    {"Right_Stick_Horizontal", {"rightAnalog"}},
    {"Right_Stick_Vertical", {"rightAnalog"}},
    {"Right_Stick_Push", {"rightAnalog"}},
    {"Dpad_Horizontal", {"dPadLeft", "dPadRight"}},
    {"Dpad_Vertical", {"dPadDown", "dPadUp"}},
    {"Left_Trigger", {"l2"}},
    {"Left_Trigger_Button", {"l2"}},
    {"Right_Trigger", {"r2"}},
    {"Right_Trigger_Button", {"r2"}},
    {"Left_Bumper", {"l1"}},
    {"Right_Bumper", {"r1"}},
    {"A", {"a"}},
    {"B", {"b"}},
    {"X", {"x"}},
    {"Y", {"y"}},
};

// Only the two tilt inputs of a stick count here. Left_Stick_Push and Right_Stick_Push share the
// same picture part but fail both this test and IsVerticalStick, so a push recolours the part
// without moving it.
bool IsHorizontalStick(const std::string& key) {
    return key == "Left_Stick_Horizontal" || key == "Right_Stick_Horizontal";
}

bool IsVerticalStick(const std::string& key) {
    return key == "Left_Stick_Vertical" || key == "Right_Stick_Vertical";
}

// Moves the part's local position toward the stick's offset on its axis, z toward 0.
void SlideStick(engine::Transform& part, bool horizontal, float target, float fraction) {
    // Works on a copy of the position: the reference picks x or y of that copy, and nothing moves
    // until it is written back. Horizontal and vertical input drive the same part in separate
    // calls, so each call must leave the other axis alone. With a target of 20 and a fraction of
    // 0.1, x goes from 0 to 2, then to 3.8, and so on.
    engine::Vector3 local = part.LocalPosition();
    float& along = horizontal ? local.x : local.y;
    along = math::Lerp(along, target, fraction);
    local.z = math::Lerp(local.z, 0.0f, fraction);
    part.SetLocalPosition(local);
}

float AxisDirection(float value) {
    if (value > 0.1f) {
        return 1.0f;
    }
    return value < -0.1f ? -1.0f : 0.0f;
}

} // namespace

void UIControlScheme::GamepadControlSettings() {
    // The map is loaded outside edit mode too; the steps after the check serve only the editor. It
    // must be loaded before SetButtonNames, which does nothing without a map.
    gamepadMap = PlayerDB::Settings().GetGamepadButtonMap();
    if (!EditMode) {
        return;
    }
    if (gamepadButtons.empty()) {
        CollectGamepadButtons();
    }
    BuildPicture();
    SetButtonNames();
    OstrelLib::PlayerLoop::PlayerLooper::Instance().AddUpdate(this);
}

void UIControlScheme::BuildPicture() {
    // Cleared first because sprites are appended below; building twice would otherwise list each
    // part twice, and HighlightPart reads a list of two as a pair of directions.
    joystickButtons.clear();
    for (const auto& [input, parts] : PictureParts) {
        std::vector<engine::Ref<::UIOstrelSprite>>& sprites = joystickButtons[input];
        for (const char* part : parts) {
            // The order of PictureParts is kept, so for the D-pad index 0 is the negative
            // direction and index 1 the positive one. The references are tested again before each
            // use.
            sprites.emplace_back(FindOptionalPart<::UIOstrelSprite>(GetSceneObject(), picturePaths[part]));
        }
    }
}

void UIControlScheme::SetButtonNames() {
    if (!EditMode || !gamepadMap) {
        return;
    }
    for (const engine::Ref<UIGamepadButton>& button : gamepadButtons) {
        if (UIGamepadButton* live = button.Get()) {
            live->SetButtonName(*gamepadMap);
        }
    }
}

// Each update refreshes the connection line first, then feeds the inputs to the picture. Without a
// pad the picture is left as it stands, with no further easing.
void UIControlScheme::OnUpdate() {
    if (!EditMode) {
        return;
    }
    const bool connected = InputManager::JosytickPlugged(PadCheckSeconds);
    ShowConnection(connected);
    if (!connected) {
        return;
    }
    for (const std::string_view name : JoystickInputs::Buttons) {
        HighlightGamepadButton(std::string(name), engine::Input::GetButton(name) ? 1.0f : 0.0f);
    }
    for (const std::string_view name : JoystickInputs::Axises) {
        // Axes arrive as a bare direction, so a stick tilted to 0.3 slides its part toward the
        // full StickTravel, just as one tilted to 1 does.
        HighlightGamepadButton(std::string(name), AxisDirection(engine::Input::GetAxisRaw(name)));
    }
}

void UIControlScheme::ShowConnection(bool connected) {
    ::UIOstrelLabel* line = connectedInfo.Get();
    // The plugged text is written only on the change to connected; an empty last state also counts
    // as a change. The unplugged text is written again on every update without a pad.
    if (connected && lastJoystickState != true) {
        if (line != nullptr) {
            line->SetColor(green);
            line->SetText("EditScheme.GPad_Plugged");
        }
    } else if (!connected && line != nullptr) {
        line->SetText("EditScheme.GPad_NotPlugged");
        line->SetColor(red);
    }
    lastJoystickState = connected;
}

void UIControlScheme::HighlightGamepadButton(const std::string& key, float axis) {
    // Inputs that the picture has no entry for end here, so the input name lists may hold more
    // names than PictureParts.
    const auto entry = joystickButtons.find(key);
    if (entry == joystickButtons.end()) {
        return;
    }
    if (axis != 0.0f) {
        HighlightPart(key, axis, entry->second);
    } else {
        EaseBack(key, entry->second);
    }
}

void UIControlScheme::HighlightPart(const std::string& key, float axis,
                                    std::vector<engine::Ref<::UIOstrelSprite>>& parts) {
    // Two parts mean opposite directions of one axis: Dpad_Horizontal at -1 darkens dPadLeft, at 1
    // dPadRight. Only the part on the pressed side is touched.
    if (parts.size() == 2) {
        if (::UIOstrelSprite* part = parts[axis < 0.0f ? 0 : 1].Get()) {
            part->SetColor(gray);
        }
        return;
    }
    ::UIOstrelSprite* part = parts.empty() ? nullptr : parts.front().Get();
    if (part == nullptr) {
        return;
    }
    part->SetColor(gray);
    if (IsHorizontalStick(key) || IsVerticalStick(key)) {
        // Covers a tenth of the remaining way at 60 frames a second. The clamp holds the fraction
        // at 1 for frames longer than a sixth of a second, so the part cannot shoot past its
        // target.
        SlideStick(part->GetTransform(), IsHorizontalStick(key), axis * StickTravel,
                   math::Clamp01(engine::Time::DeltaTime() * 6.0f));
    }
}

// Runs for every idle input and moves colour and stick position a fraction of the remaining way to
// rest. At 0.02 seconds a frame the fraction is 0.1; from 0.2 seconds up the clamp makes it 1, so
// a long frame lands on the rest state instead of overshooting it.
void UIControlScheme::EaseBack(const std::string& key, std::vector<engine::Ref<::UIOstrelSprite>>& parts) {
    const float fraction = math::Clamp01(engine::Time::DeltaTime() * 5.0f);
    for (const engine::Ref<::UIOstrelSprite>& each : parts) {
        ::UIOstrelSprite* part = each.Get();
        if (part == nullptr) {
            continue;
        }
        part->SetColor(engine::Color::Lerp(part->GetColor(), engine::Color::White(), fraction));
        if (IsHorizontalStick(key) || IsVerticalStick(key)) {
            SlideStick(part->GetTransform(), IsHorizontalStick(key), 0.0f, fraction);
        }
    }
}

// Leaves the object active whatever its state was before. Callers that also change the button's
// parent do that first, so the object is switched on again under its final parent.
void UIControlScheme::Redraw(UIGamepadButton& button) {
    engine::SceneObject& object = button.GetSceneObject();
    object.SetActive(false);
    object.SetActive(true);
}

void UIControlScheme::OnGamepadControlInputWaiting(UIGamepadButton& button) {
    // Kept so that CancelGamepadSetting knows which button to cancel; SetSelectedGamepadButton
    // clears it once an input is chosen.
    editingButton = &button;
    Redraw(button);
    if (menu != nullptr) {
        menu->OnGamepadControlsWaiting();
    }
}

void UIControlScheme::SetSelectedGamepadButton(UIGamepadButton& button) {
    if (!EditMode) {
        return;
    }
    button.GetTransform().SetParent(&GetTransform(), true);
    Redraw(button);
    // The editor is looked up among the parents only when none is known yet. Without one the
    // binding is still stored below; only the editor's notices and the delayed unlock are left
    // out.
    if (menu == nullptr) {
        menu = GetSceneObject().FindInParents<IEditLayoutMenu>(true);
    }
    if (menu != nullptr) {
        menu->SetSaved(false);
        menu->OnGamepadControlsEditEnd();
    }
    editingButton = nullptr;
    // With no map loaded, the change starts from the default one, so the actions other than this
    // button's keep usable bindings.
    if (!gamepadMap) {
        gamepadMap = JoystickInputs::defaultMap;
    }
    // The explicit reference return type makes the assignment below write into gamepadMap itself;
    // a plain lambda would return a copy. A Brake button replaces only the brake entry, and an
    // action without a case of its own goes to gas. The player's settings are not written here.
    GamepadButtonMap::Map& slot = [&]() -> GamepadButtonMap::Map& {
        switch (button.buttonAction) {
        case GamepadButtonAction::Steering:
            return gamepadMap->steering;
        case GamepadButtonAction::Brake:
            return gamepadMap->brake;
        case GamepadButtonAction::Handbrake:
            return gamepadMap->handbrake;
        case GamepadButtonAction::SwitchCamera:
            return gamepadMap->switchCamera;
        case GamepadButtonAction::Turbo:
            return gamepadMap->turbo;
        default:
            return gamepadMap->gas;
        }
    }();
    slot = button.map;
    if (IEditLayoutMenu* editor = menu) {
        // The call runs later, when the scheme may already be destroyed. The reference is
        // therefore checked at that time, and the editor is not touched if the scheme is gone.
        const engine::Ref<UIControlScheme> self = this;
        engine::Tweens::DelayedCall(1.0f, [self, editor] {
            if (self.Get() != nullptr) {
                editor->SetInteractable(true);
            }
        });
    }
}

void UIControlScheme::CancelGamepadSetting() {
    if (!EditMode) {
        return;
    }
    // The waiting button may be absent or destroyed. The editor is told of the end in either case,
    // so it can leave its waiting state.
    if (UIGamepadButton* waiting = editingButton.Get()) {
        waiting->Cancel();
        waiting->GetTransform().SetParent(&GetTransform(), true);
        Redraw(*waiting);
    }
    if (menu != nullptr) {
        menu->SetSaved(false);
        menu->OnGamepadControlsEditEnd();
    }
}

} // namespace Module::UI
