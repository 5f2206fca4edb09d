#pragma once

#include "data/ButtonMap.h"
#include "data/records/ControlScheme.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "foundation/input/GamepadButtonMap.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
class UIPanel;
}

namespace Module::UI {

class IEditLayoutMenu;
class ISchemeButton;
class UIControlSchemeButton;

// One control scheme's buttons on a scene object: it loads the player's layout for the scheme, places and sizes its
// buttons by it and hides those an automatic assist makes needless. Inside a layout editor it also captures the
// authored places as the scheme's default the first time, records the edits and saves them.
class UIControlScheme : public engine::Component {
public:
    static constexpr const char* TypeName = "UIControlScheme";
    // Real seconds from activation to the fade-in, and the fade's length.
    static constexpr float ShowDelay = 0.32f;
    static constexpr float FadeSeconds = 0.15f;

    ControlScheme scheme = ControlScheme::ButtonsAuto;
    std::optional<GamepadButtonMap> gamepadMap;
    std::vector<ButtonMap> data;
    std::vector<ButtonMap> defaultData;
    engine::Ref<engine::UIPanel> Panel;
    IEditLayoutMenu* menu = nullptr;
    bool EditMode = false;
    // The activation has finished; the HUD waits for it.
    bool schemeReady = false;
    bool duplicatesRemoved = false;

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

    std::vector<engine::Ref<engine::Component>> schemeButtons;
};

} // namespace Module::UI
