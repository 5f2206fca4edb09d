#pragma once

#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"
#include "foundation/Callback.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace engine {
class SceneObject;
class UIPanel;
} // namespace engine

class UIOstrelLabel;

namespace Module::UI {

class UIControlScheme;
class UIOstrelButton;
class UISwitch;

// What both layout editors do: they show the player's current scheme in edit mode, change the buttons' opacity in
// steps of 10 within 10..100, switch mirroring, reset to the default layout and save; the gamepad scheme shows its
// binding view with a cancel button while a binding waits. The two editor menus differ only in their back key.
class LayoutEditor {
public:
    static constexpr std::uint8_t OpacityStep = 10;
    static constexpr std::uint8_t MinOpacity = 10;
    static constexpr std::uint8_t MaxOpacity = 100;

    engine::Ref<engine::SceneObject> opacityChangeObj;
    engine::Ref<engine::SceneObject> symetricSwitchObj;
    engine::Ref<UISwitch> simetricSwitch;
    engine::Ref<UIOstrelButton> resetButton;
    engine::Ref<UIOstrelButton> saveButton;
    engine::Ref<UIOstrelButton> opacityPrev;
    engine::Ref<UIOstrelButton> opacityNext;
    engine::Ref<::UIOstrelLabel> opacityLabel;
    engine::Ref<UIOstrelButton> cancelGamepadButton;
    engine::Ref<engine::UIPanel> clampingPanel;
    bool Saved = true;
    bool IsGamepadControlsEditing = false;
    bool isShown = false;
    engine::Ref<UIControlScheme> currentScheme;
    std::uint8_t buttonOpacity = 50;

    // The template's paths of the parts, by field name.
    void ReadPaths(const engine::Json& data);
    // Runs once per editor: finds the parts below the menu, activates the schemes and binds the controls. `close`
    // closes the menu smoothly with the previous one shown again.
    void SetUp(engine::SceneObject& menu, std::function<void()> close);
    // The listeners of the set-up taken off again.
    void CleanUp();

    // Mirroring is on and possible: not for the gamepad, the wheel with automatic throttle or manual throttle.
    bool SymmetricOn() const;
    void SetSymmetricOn(bool on);

    void Save();
    void ResetToDefault();
    void OnOpacityPrev();
    void OnOpacityNext();
    void OnSymmetricChange(bool state);
    void CancelGamepadSetting();
    void OnGamepadControlsWaiting();
    void OnGamepadControlsEditEnd();

private:
    void FindParts(const engine::SceneObject& menu);
    void SetUpRows();
    void ActivateSchemes(engine::SceneObject& menu);
    void ShowOpacity();
    void ChangeOpacity(std::uint8_t opacity);
    void ShowEditButtons(bool shown);
    void BindButtons(bool bind);

    std::map<std::string, std::string> partPaths;
    std::function<void()> closeMenu;
};

} // namespace Module::UI
