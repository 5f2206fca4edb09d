#pragma once

#include "data/ButtonMap.h"
#include "data/records/ControlScheme.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "foundation/input/GamepadButtonMap.h"
#include "foundation/playerloop/TickInterfaces.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class UIPanel;
}

class UIOstrelLabel;
class UIOstrelSprite;

namespace Module::UI {

class IEditLayoutMenu;
class ISchemeButton;
class UIControlSchemeButton;
class UIGamepadButton;

// One control scheme's buttons on a scene object: it loads the player's layout for the scheme, places and sizes its
// buttons by it and hides those an automatic assist makes needless. Inside a layout editor it also captures the
// authored places as the scheme's default the first time, records the edits and saves them. The gamepad scheme shows,
// in an editor, a picture of the pad that follows its inputs and one binding button per driving action.
class UIControlScheme : public engine::Component, public OstrelLib::PlayerLoop::IUpdate {
public:
    static constexpr const char* TypeName = "UIControlScheme";
    // Real seconds from activation to the fade-in, and the fade's length.
    static constexpr float ShowDelay = 0.32f;
    static constexpr float FadeSeconds = 0.15f;

    // A stick picture slides this far toward the stick's direction.
    static constexpr float StickTravel = 20.0f;
    // Real seconds between two looks for a connected pad.
    static constexpr float PadCheckSeconds = 0.5f;

    ControlScheme scheme = ControlScheme::ButtonsAuto;
    std::vector<engine::Ref<UIGamepadButton>> gamepadButtons;
    std::optional<GamepadButtonMap> gamepadMap;
    engine::Ref<::UIOstrelLabel> connectedInfo;
    engine::Color green{0.0f, 1.0f, 0.14f, 1.0f};
    engine::Color red{1.0f, 0.2f, 0.0f, 1.0f};
    engine::Color gray{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<ButtonMap> data;
    std::vector<ButtonMap> defaultData;
    engine::Ref<engine::UIPanel> Panel;
    IEditLayoutMenu* menu = nullptr;
    bool EditMode = false;
    // The activation has finished; the HUD waits for it.
    bool schemeReady = false;
    bool duplicatesRemoved = false;
    engine::Ref<UIGamepadButton> editingButton;
    std::optional<bool> lastJoystickState = false;
    // The pad picture's parts by input name.
    std::map<std::string, std::vector<engine::Ref<::UIOstrelSprite>>> joystickButtons;

    // Shows (after its fade-in), hides or destroys the scheme.
    void Activate(bool activate, bool editMode, bool destroy);
    void TouchControlSettings();
    void RepositionButtons();
    // The layout's record of the key; the invalid record when there is none.
    ButtonMap GetButtonData(int id);
    ButtonMap GetDefaultButtonData(int id);
    // The layout with only the first record of every key.
    std::vector<ButtonMap> RemoveDuplicates() const;
    bool DataExists() const { return !data.empty(); }
    // Records where an editor button now is (edit mode only).
    void AssignButtonMap(UIControlSchemeButton& button);
    void Save();
    void ResetToDefault();
    void SetOpacity(std::uint8_t opacity);
    // The handbrake buttons show exactly while the automatic handbrake is off.
    void SetHandbrakeButtonsState();

    // The gamepad view.
    void GamepadControlSettings();
    void SetButtonNames();
    bool Paused() const override { return paused; }
    void OnUpdate() override;
    void HighlightGamepadButton(const std::string& key, float axis);
    void OnGamepadControlInputWaiting(UIGamepadButton& button);
    void SetSelectedGamepadButton(UIGamepadButton& button);
    void CancelGamepadSetting();

    // Every descendant that a scheme places, inactive ones included.
    std::vector<ISchemeButton*> SchemeButtons();

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show();
    void CaptureDefaults();
    void LoadDefaults();
    void SetAlpha(float alpha);
    void CollectGamepadButtons();
    void BuildPicture();
    void ShowConnection(bool connected);
    void Redraw(UIGamepadButton& button);
    void HighlightPart(const std::string& key, float axis, std::vector<engine::Ref<::UIOstrelSprite>>& parts);
    void EaseBack(const std::string& key, std::vector<engine::Ref<::UIOstrelSprite>>& parts);

    bool paused = false;
    std::map<std::string, std::string> picturePaths;

    std::vector<engine::Ref<engine::Component>> schemeButtons;
};

} // namespace Module::UI
