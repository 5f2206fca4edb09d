/*
 * Shows the player's settings and writes changes straight into the live record. OnCreate finds the
 * widgets, OnCreated loads them with stored values and then attaches the handlers, and the
 * handlers store each change as it happens. Volume and sound changes are announced at once, while
 * changes to controls, sensitivity and assists set flags whose events OnDisable raises together.
 * The sensitivity slider is shared by the steering schemes, so its range, value and label are
 * swapped when another scheme is chosen.
 */
#include "hud/menus/SettingsMenu.h"

#include "data/PlayerDB.h"
#include "data/migration/SaveMigration.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/Json.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "hud/editors/EditLayoutMenu.h"
#include "hud/menus/PauseMenu.h"
#include "ui/menus/IngameAssets.h"
#include "ui/sound/UIAudio.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIOstrelSlider.h"
#include "ui/widgets/UISwitch.h"

#include <cstdint>

namespace Module::UI {

namespace {

PlayerSettingsData& Settings() {
    return PlayerDB::Settings();
}

// Hands out a reference, so an assignment to the result changes the stored setting. Buttons and
// gamepad share steeringSens through the default case.
std::uint8_t& SensitivityOf(SteeringControl kind) {
    PlayerSettingsData& settings = Settings();
    switch (kind) {
    case SteeringControl::Tilt:
        return settings.tiltSens;
    case SteeringControl::Wheel:
        return settings.wheelSens;
    default:
        return settings.steeringSens;
    }
}

// Skips the call when nothing has subscribed to the event.
template <typename Event> void RaiseWhenHeard(Event& event) {
    if (!event.IsEmpty()) {
        event.Invoke();
    }
}

} // namespace

// The slider's limits and label for a scheme. Gamepad has no case of its own and gets the button
// range of 10 to 100.
SettingsMenu::SensitivityRange SettingsMenu::RangeOf(SteeringControl kind) {
    switch (kind) {
    case SteeringControl::Tilt:
        return {20.0f, 100.0f, "Options.TiltSens"};
    case SteeringControl::Wheel:
        return {30.0f, 100.0f, "Options.WheelSens"};
    default:
        return {10.0f, 100.0f, "Options.ButtonSens"};
    }
}

void SettingsMenu::Deserialize(const engine::Json& data) {
    TypedMenu::Deserialize(data);
    customizePath = engine::JsonValue(data, "customizeScheme", customizePath);
    buttonsPath = engine::JsonValue(data, "schemeButtons", buttonsPath);
    tiltPath = engine::JsonValue(data, "schemeTilt", tiltPath);
    wheelPath = engine::JsonValue(data, "schemeWheel", wheelPath);
    gamepadPath = engine::JsonValue(data, "schemeGamepad", gamepadPath);
    // The key is spelled this way in the template data, so a corrected spelling here would no
    // longer match it.
    throttlePath = engine::JsonValue(data, "autoThorttle", throttlePath);
    handbrakePath = engine::JsonValue(data, "autoHandbrake", handbrakePath);
    assistsPath = engine::JsonValue(data, "assists", assistsPath);
    sensitivityLabelPath = engine::JsonValue(data, "sensitivityLabel", sensitivityLabelPath);
    sensitivityPath = engine::JsonValue(data, "sensitivitySlider", sensitivityPath);
    volumePath = engine::JsonValue(data, "volumeSlider", volumePath);
    sfxPath = engine::JsonValue(data, "sfx", sfxPath);
}

void SettingsMenu::OnCreate() {
    const engine::SceneObject& self = GetSceneObject();
    customizeScheme = FindTemplatePart<UIOstrelButton>(self, customizePath);
    schemeButtons = FindTemplatePart<UIOstrelButton>(self, buttonsPath);
    schemeTilt = FindTemplatePart<UIOstrelButton>(self, tiltPath);
    schemeWheel = FindTemplatePart<UIOstrelButton>(self, wheelPath);
    schemeGamepad = FindTemplatePart<UIOstrelButton>(self, gamepadPath);
    autoThorttle = FindTemplatePart<UISwitch>(self, throttlePath);
    autoHandbrake = FindTemplatePart<UISwitch>(self, handbrakePath);
    assists = FindTemplatePart<UISwitch>(self, assistsPath);
    sensitivityLabel = FindTemplatePart<UIOstrelLabel>(self, sensitivityLabelPath);
    sensitivitySlider = FindTemplatePart<UIOstrelSlider>(self, sensitivityPath);
    volumeSlider = FindTemplatePart<UIOstrelSlider>(self, volumePath);
    sfx = FindTemplatePart<UISwitch>(self, sfxPath);
}

void SettingsMenu::OnCreated() {
    const PlayerSettingsData& settings = Settings();
    // Ties each switch to its stored state and its handler, so a new switch needs just one more
    // row.
    const std::pair<UISwitch*, std::pair<bool, void (SettingsMenu::*)(bool)>> switches[] = {
        {autoThorttle.Get(), {settings.autoThrottle, &SettingsMenu::OnThrottleChanged}},
        {autoHandbrake.Get(), {settings.autoHandbrake, &SettingsMenu::OnHandbrakeChanged}},
        {assists.Get(), {settings.assists, &SettingsMenu::OnAssistChange}},
        {sfx.Get(), {settings.sfx, &SettingsMenu::OnSfxChange}},
    };
    for (const auto& [shown, setup] : switches) {
        if (shown != nullptr) {
            // The stored state goes in before the listener is attached, so loading the menu cannot
            // count as a change by the player.
            shown->Initialize(setup.first);
            shown->AddListener(Callback<bool>(this, setup.second));
        }
    }
    // Tilt steering is offered only where the device can tilt.
    SetShown(schemeTilt.Get(), engine::Input::AccelerometerSupported());
    const SteeringControl kind = settings.steeringControl;
    if (UIOstrelSlider* slider = sensitivitySlider.Get()) {
        slider->wholeNumbers = true;
        // The handler's id is kept because ShowSensitivity has to take the handler off while it
        // changes the range.
        onSensChange = slider->onChange.Add([this] { OnSensitivityChanged(); });
    }
    // A gamepad has no sensitivity of its own, so the button values stand in the slider, which is
    // locked below.
    ShowSensitivity(kind == SteeringControl::Tilt || kind == SteeringControl::Wheel ? kind : SteeringControl::Buttons);
    // The stored scheme's tab is selected before the click handlers are added further down, so
    // this selection does not run a scheme handler or set controlStateChanged.
    if (UIOstrelButton* tab = TabOf(kind)) {
        OnTabClick(tab);
    }
    const bool gamepad = kind == SteeringControl::Gamepad;
    // Stored gamepad steering opens with the same locks that OnGamepadSchemeClick applies: no
    // sensitivity and no auto throttle.
    if (UIOstrelSlider* slider = sensitivitySlider.Get()) {
        slider->SetInteractable(!gamepad);
    }
    ShowAutoThrottle(!gamepad);
    const std::pair<UIOstrelButton*, void (SettingsMenu::*)()> clicks[] = {
        {schemeButtons.Get(), &SettingsMenu::OnButtonsSchemeClick},
        {schemeTilt.Get(), &SettingsMenu::OnTiltSchemeClick},
        {schemeWheel.Get(), &SettingsMenu::OnWheelSchemeClick},
        {schemeGamepad.Get(), &SettingsMenu::OnGamepadSchemeClick},
        {customizeScheme.Get(), &SettingsMenu::OnCustomizeSchemeClick},
    };
    for (const auto& [button, handler] : clicks) {
        if (button != nullptr) {
            button->AddListener(Callback<>(this, handler));
        }
    }
    // With the previews' spacing, none plays within 1.5 s of the set-up.
    lastVolumeSoundPlayed = engine::Time::RealtimeSinceStartup() + VolumeListenDelay;
    if (UIOstrelSlider* slider = volumeSlider.Get()) {
        // The limits go in first, so the stored volume is placed on a 0 to 100 scale.
        slider->SetMinValue(0.0f);
        slider->SetMaxValue(100.0f);
        slider->wholeNumbers = true;
        slider->SetValue(static_cast<float>(settings.volume));
        // The volume can be moved only while sound is on; OnSfxChange keeps this up afterwards.
        slider->SetInteractable(settings.sfx);
    }
}

void SettingsMenu::OnEnable() {
    // Until this delay ends, moving the volume slider neither stores a value nor plays a preview.
    volumeListenDelay = engine::Tweens::DelayedCall(VolumeListenDelay, [this] { ListenToVolume(); }).SetTarget(*this);
}

void SettingsMenu::OnDisable() {
    TypedMenu::OnDisable();
    // If the menu closes within the delay, the pending call would otherwise attach the volume
    // handler to a menu that is already disabled.
    if (engine::Tween* pending = volumeListenDelay.Get()) {
        pending->Kill(false);
    }
    StopListeningToVolume();
    // Runs before the events below, so their listeners read controls that have already been put in
    // order.
    SetControlScheme();
    // However many control changes were made, the listeners hear of them once, here. The handbrake
    // event goes out with any control change, not just with a change of the handbrake.
    if (controlStateChanged) {
        RaiseWhenHeard(PlayerDB::OnControlSchemeChanged);
        RaiseWhenHeard(PlayerDB::OnHandbrakeStateChanged);
    }
    if (sensitivityChanged) {
        RaiseWhenHeard(PlayerDB::OnSensitivityChanged);
    }
    if (assistStateChanged) {
        RaiseWhenHeard(PlayerDB::OnAssistStateChanged);
    }
}

void SettingsMenu::ListenToVolume() {
    UIOstrelSlider* slider = volumeSlider.Get();
    // A held id means the handler is already attached; adding another would handle each change
    // twice.
    if (slider == nullptr || onVolumeChange) {
        return;
    }
    onVolumeChange = slider->onChange.Add([this] { OnVolumeChanged(); });
}

void SettingsMenu::StopListeningToVolume() {
    if (UIOstrelSlider* slider = volumeSlider.Get(); slider != nullptr && onVolumeChange) {
        slider->onChange.Remove(*onVolumeChange);
    }
    // Cleared even when the slider is gone, or ListenToVolume would take the old id for a live
    // handler and refuse to attach.
    onVolumeChange.reset();
}

UIOstrelButton* SettingsMenu::TabOf(SteeringControl kind) const {
    switch (kind) {
    case SteeringControl::Tilt:
        return schemeTilt.Get();
    case SteeringControl::Wheel:
        return schemeWheel.Get();
    case SteeringControl::Gamepad:
        return schemeGamepad.Get();
    default:
        return schemeButtons.Get();
    }
}

void SettingsMenu::ShowSensitivity(SteeringControl kind) {
    const SensitivityRange range = RangeOf(kind);
    if (UIOstrelSlider* slider = sensitivitySlider.Get()) {
        // The value is read back by the change handler: it must not see the new range with the old value.
        const std::optional<engine::HandlerList<>::Id> listening = std::exchange(onSensChange, std::nullopt);
        // For example, ChooseSteering has already stored Tilt when it comes here with the slider
        // at a button value of 10. Raising the minimum to 20 may move the slider, and the handler
        // would then save 20 as tiltSens before the real value is read below.
        if (listening) {
            slider->onChange.Remove(*listening);
        }
        slider->SetMinValue(range.min);
        slider->SetMaxValue(range.max);
        slider->SetValue(static_cast<float>(SensitivityOf(kind)));
        // Put back only if it was attached on entry, so the method does not start listening on its
        // own.
        if (listening) {
            onSensChange = slider->onChange.Add([this] { OnSensitivityChanged(); });
        }
    }
    if (UIOstrelLabel* label = sensitivityLabel.Get()) {
        label->SetText(range.labelKey);
    }
}

void SettingsMenu::ShowAutoThrottle(bool offered) {
    if (UISwitch* shown = autoThorttle.Get()) {
        // When auto throttle is not offered the switch is told to show off, whatever is stored;
        // when it is offered it shows the stored setting.
        shown->SetInteractable(offered, offered && Settings().autoThrottle);
    }
}

void SettingsMenu::ChooseSteering(SteeringControl kind) {
    // Has to come first: OnSensitivityChanged uses the stored scheme to decide which sensitivity
    // it writes.
    Settings().steeringControl = kind;
    controlStateChanged = true;
    if (UIOstrelSlider* slider = sensitivitySlider.Get()) {
        // Undoes the lock that a gamepad choice puts on the slider.
        slider->SetInteractable(true);
    }
    ShowSensitivity(kind);
    ShowAutoThrottle(true);
    SetControlScheme();
}

void SettingsMenu::OnButtonsSchemeClick() {
    ChooseSteering(SteeringControl::Buttons);
}

void SettingsMenu::OnTiltSchemeClick() {
    ChooseSteering(SteeringControl::Tilt);
}

void SettingsMenu::OnWheelSchemeClick() {
    ChooseSteering(SteeringControl::Wheel);
}

// Does not go through ChooseSteering, because there is no gamepad sensitivity to load. The slider
// and its label keep what the previous scheme showed, and the slider is locked.
void SettingsMenu::OnGamepadSchemeClick() {
    Settings().steeringControl = SteeringControl::Gamepad;
    controlStateChanged = true;
    if (UIOstrelSlider* slider = sensitivitySlider.Get()) {
        slider->SetInteractable(false);
    }
    ShowAutoThrottle(false);
    SetControlScheme();
}

void SettingsMenu::OnCustomizeSchemeClick() {
    // Marked as changed before the layout editor opens, so the control events are raised on
    // closing even if nothing was moved there.
    controlStateChanged = true;
    SetControlScheme();
    EditLayoutMenu::Show();
}

void SettingsMenu::OnThrottleChanged(bool state) {
    Settings().autoThrottle = state;
    controlStateChanged = true;
    SetControlScheme();
}

void SettingsMenu::OnHandbrakeChanged(bool state) {
    Settings().autoHandbrake = state;
    controlStateChanged = true;
    SetControlScheme();
}

void SettingsMenu::OnAssistChange(bool state) {
    // Assists are not part of the control scheme: SetControlScheme is not called, and their own
    // event follows when the menu is disabled.
    assistStateChanged = true;
    Settings().assists = state;
}

void SettingsMenu::OnSensitivityChanged() {
    const UIOstrelSlider* slider = sensitivitySlider.Get();
    if (slider == nullptr) {
        return;
    }
    sensitivityChanged = true;
    // The ranges end at 100, which fits the 8-bit field, and the slider is set to whole numbers,
    // so the cast loses nothing.
    SensitivityOf(Settings().steeringControl) = static_cast<std::uint8_t>(slider->Value());
}

void SettingsMenu::OnVolumeChanged() {
    const UIOstrelSlider* slider = volumeSlider.Get();
    // With sound off, a slider change is neither stored nor announced.
    if (slider == nullptr || !Settings().sfx) {
        return;
    }
    // A slider value of 40 is stored as 40, but goes to the event and the preview as 0.4.
    const float position = slider->Value() / 100.0f;
    Settings().volume = static_cast<std::uint8_t>(slider->Value());
    PlayerDB::OnVolumeChanged.Invoke(position);
    // The flag, not the pointer, records the lookup, so a sound that was not found is not searched
    // for again on each change.
    if (!volumeSoundLookedUp) {
        volumeSoundLookedUp = true;
        volumeSound = IngameAssets::Instance().GetSound(AudioCategory::GeneralButton);
    }
    const double now = engine::Time::RealtimeSinceStartup();
    // Dragging the slider reports many changes in a row; the spacing keeps the previews from
    // piling up. The volume itself is still stored and announced each time.
    if (volumeSound != nullptr && now - lastVolumeSoundPlayed > PreviewSpacing) {
        lastVolumeSoundPlayed = now;
        volumeSound->Play(position, 1.0f, 0.0f);
    }
}

void SettingsMenu::OnSfxChange(bool state) {
    Settings().sfx = state;
    // Raised at once and not on closing, so the change can be heard while the menu is open. The
    // state is stored first because the event carries no value.
    PlayerDB::OnSoundSfxStateChanged.Invoke();
    if (UIOstrelSlider* slider = volumeSlider.Get()) {
        slider->SetInteractable(state);
    }
}

void SettingsMenu::SetControlScheme() {
    // Works on the live record, after control changes and once more when the menu is disabled.
    SaveMigration::FixControls(Settings());
}

void SettingsMenu::OnBackPressed() {
    if (!BackPressCloses()) {
        return;
    }
    // The pause menu was left faded out under this one, so it is shown again from the close
    // callback. If there is no pause menu by then, the settings just close.
    SmoothClose(
        [] {
            if (PauseMenu* pause = PauseMenu::Instance()) {
                pause->ShowInstance();
            }
        },
        false);
}

} // namespace Module::UI
