#pragma once

#include "engine/core/Object.h"
#include "engine/device/HandlerList.h"
#include "engine/tween/TweenRef.h"
#include "foundation/input/SteeringControl.h"
#include "ui/menus/ITabMenu.h"
#include "ui/menus/TypedMenu.h"

#include <optional>
#include <string>

class UIOstrelLabel;
class UIOstrelSlider;

namespace Module::UI {

class UIAudio;
class UIOstrelButton;
class UISwitch;

// The race's settings over the pause menu: steering kind (one tab group), auto throttle and handbrake, assists,
// the sensitivity of the steering kind, the layout editor, and the effects switch and volume. Each change is
// written into the player's settings at once; the game hears of them when the menu goes, each only when it changed.
// Template data: {"type": "SettingsMenu", child paths "customizeScheme", "schemeButtons", "schemeTilt",
// "schemeWheel", "schemeGamepad", "autoThorttle", "autoHandbrake", "assists", "sensitivityLabel",
// "sensitivitySlider", "volumeSlider", "sfx"}.
class SettingsMenu : public TypedMenu<SettingsMenu, Ingame>, public ITabMenu {
public:
    static constexpr const char* TypeName = "SettingsMenu";
    // Real seconds: the volume slider listens from this long after enabling; previews are this far apart.
    static constexpr float VolumeListenDelay = 1.0f;
    static constexpr float PreviewSpacing = 0.5f;

    // A steering kind's sensitivity slider.
    struct SensitivityRange {
        float min;
        float max;
        const char* labelKey;
    };
    static SensitivityRange RangeOf(SteeringControl kind);

    engine::Ref<UIOstrelButton> customizeScheme;
    engine::Ref<UIOstrelButton> schemeButtons;
    engine::Ref<UIOstrelButton> schemeTilt;
    engine::Ref<UIOstrelButton> schemeWheel;
    engine::Ref<UIOstrelButton> schemeGamepad;
    engine::Ref<UISwitch> autoThorttle;
    engine::Ref<UISwitch> autoHandbrake;
    engine::Ref<UISwitch> assists;
    engine::Ref<UIOstrelLabel> sensitivityLabel;
    engine::Ref<UIOstrelSlider> sensitivitySlider;
    engine::Ref<UIOstrelSlider> volumeSlider;
    engine::Ref<UISwitch> sfx;
    std::optional<engine::HandlerList<>::Id> onSensChange;
    std::optional<engine::HandlerList<>::Id> onVolumeChange;
    bool controlStateChanged = false;
    bool assistStateChanged = false;
    bool sensitivityChanged = false;
    // Real time of the last preview.
    double lastVolumeSoundPlayed = 0.0;
    UIAudio* volumeSound = nullptr;

    void OnButtonsSchemeClick();
    void OnTiltSchemeClick();
    void OnWheelSchemeClick();
    void OnGamepadSchemeClick();
    void OnCustomizeSchemeClick();
    void OnThrottleChanged(bool state);
    void OnHandbrakeChanged(bool state);
    void OnAssistChange(bool state);
    void OnSfxChange(bool state);
    void OnSensitivityChanged();
    void OnVolumeChanged();
    // The control scheme of the steering kind and auto throttle.
    static void SetControlScheme();

    void OnCreated() override;
    void OnBackPressed() override;

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // A steering kind with a sensitivity: the kind stored, the slider on its range, auto throttle offered.
    void ChooseSteering(SteeringControl kind);
    void ShowSensitivity(SteeringControl kind);
    void ShowAutoThrottle(bool offered);
    void ListenToVolume();
    void StopListeningToVolume();
    UIOstrelButton* TabOf(SteeringControl kind) const;

    std::string customizePath = "Customize";
    std::string buttonsPath = "Tabs/Buttons";
    std::string tiltPath = "Tabs/Tilt";
    std::string wheelPath = "Tabs/Wheel";
    std::string gamepadPath = "Tabs/Gamepad";
    std::string throttlePath = "AutoThrottle/Switch";
    std::string handbrakePath = "AutoHandbrake/Switch";
    std::string assistsPath = "Assists/Switch";
    std::string sensitivityLabelPath = "Sensitivity/Label";
    std::string sensitivityPath = "Sensitivity/Slider";
    std::string volumePath = "Volume/Slider";
    std::string sfxPath = "Sfx/Switch";
    bool volumeSoundLookedUp = false;
    engine::TweenRef volumeListenDelay;
};

} // namespace Module::UI
