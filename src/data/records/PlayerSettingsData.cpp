/*
 * Fills a new settings record from the default options, applies frame rate changes and tracks
 * which notification permissions were asked. Graphics getters combine a stored switch with the
 * chosen quality, so a switch can stay on without effect. Asked marks live in the device
 * preferences with an optional per permission as cache, while the player's answers go to the
 * record's own switches. The general permission takes precedence: once it was asked, each category
 * query reports asked too.
 */
#include "data/records/PlayerSettingsData.h"

#include "data/PlayerDB.h"
#include "data/records/RecordIo.h"
#include "data/services/DeviceServices.h"
#include "data/settings/DefaultSettings.h"
#include "engine/storage/Preferences.h"
#include "engine/time/Time.h"
#include "foundation/input/JoystickInputs.h"

namespace {

engine::Preferences& Prefs() {
    return engine::Preferences::Shared();
}

} // namespace

PlayerSettingsData::PlayerSettingsData() {
    const DefaultOptions& options = DefaultSettings::Instance().Options;
    volume = options.volume;
    gfx = options.gfx;
    assists = options.assists;
    music = options.soundtrack;
    sfx = options.sfx;
    screenFx = options.screenFx;
    fullReso = options.fullReso;
    antiAliasing = options.antiAliasing;
    textureFiltering = options.textureFiltering;
    targetFps = options.targetFps;
    steeringSens = options.sensitivity;
    tiltSens = options.tiltSensitivity;
    wheelSens = options.wheelSensitivty;
    autoThrottle = options.autoThrottle;
    autoHandbrake = options.autoHandbrake;
}

std::int32_t PlayerSettingsData::ConvertToFPS() const {
    switch (targetFps) {
    case TargetFPS::FPS30:
        return 30;
    case TargetFPS::FPS60:
        return 60;
    // Any value other than the two fixed choices takes the display's refresh rate, so the result
    // can differ between devices.
    default:
        return DeviceServices::Current().ScreenRefreshRate();
    }
}

bool PlayerSettingsData::FullResolutionEnabled() const {
    // The stored switch is left alone: lowering the quality from Ultra turns the effect off, and
    // returning to Ultra brings the player's choice back.
    return fullReso && gfx == RenderingQuality::Ultra;
}

bool PlayerSettingsData::AntiAliasingEnabled() const {
    return gfx > RenderingQuality::Normal && antiAliasing;
}

bool PlayerSettingsData::TextureFilteringEnabled() const {
    return gfx > RenderingQuality::Normal && textureFiltering;
}

void PlayerSettingsData::SetTargetFPS(TargetFPS fps) {
    if (fps == targetFps) {
        return;
    }
    // Must come before the engine call, because ConvertToFPS reads targetFps.
    targetFps = fps;
    engine::Time::SetTargetFrameRate(ConvertToFPS());
    // Listeners get the rate read back from the engine, not the enum choice.
    PlayerDB::OnFPSChanged(engine::Time::TargetFrameRate());
}

const GamepadButtonMap& PlayerSettingsData::GetGamepadButtonMap() {
    // A stored map that fails IsValid is replaced just like a missing one. After this block the
    // optional holds a value, which the dereference below relies on.
    if (!gamepadMap || !gamepadMap->IsValid()) {
        gamepadMap = JoystickInputs::defaultMap;
    }
    return *gamepadMap;
}

bool PlayerSettingsData::GetNotificationPermissionRequested() {
    if (!notPermissionRequested) {
        // Only the key's presence counts, not its value. An empty optional means not looked up
        // yet; a cached false stays until the setter runs.
        notPermissionRequested = Prefs().HasKey(notPermissionPrefsKey);
    }
    return *notPermissionRequested;
}

void PlayerSettingsData::SetNotificationPermissionRequested() {
    // Cache and preference change together, so a false cached earlier in the run does not outlive
    // the request.
    notPermissionRequested = true;
    Prefs().SetInt(notPermissionPrefsKey, 1);
}

bool PlayerSettingsData::GetPermissionRequested(std::optional<bool>& requested, const char* prefsKey) {
    if (GetNotificationPermissionRequested()) {
        // A query can write here: the category gets its own mark, so its preference agrees with
        // the general one from now on.
        SetPermissionRequested(requested, prefsKey);
        return true;
    }
    // Until the general permission was asked, each call looks the key up again; the cache receives
    // the result but is not consulted.
    requested = Prefs().HasKey(prefsKey);
    return *requested;
}

void PlayerSettingsData::SetPermissionRequested(std::optional<bool>& requested, const char* prefsKey) {
    requested = true;
    Prefs().SetInt(prefsKey, 1);
}

bool PlayerSettingsData::GetVsNotificationPermissionRequested() {
    return GetPermissionRequested(notVsPermissionRequested, notVsPermissionPrefsKey);
}

void PlayerSettingsData::SetVsNotificationPermissionRequested() {
    SetPermissionRequested(notVsPermissionRequested, notVsPermissionPrefsKey);
}

void PlayerSettingsData::OnVsNotificationPermission(bool allowed) {
    // Being asked and being allowed are separate: a refusal sets the mark as well and leaves notVs
    // false.
    SetVsNotificationPermissionRequested();
    notVs = allowed;
}

bool PlayerSettingsData::GetEventsNotificationPermissionRequested() {
    // Each category passes its own cache and key as a pair; mixing them up would mark the wrong
    // category as asked.
    return GetPermissionRequested(notEventsPermissionRequested, notEventsPermissionPrefsKey);
}

void PlayerSettingsData::SetEventsNotificationPermissionRequested() {
    SetPermissionRequested(notEventsPermissionRequested, notEventsPermissionPrefsKey);
}

void PlayerSettingsData::OnEventsNotificationPermission(bool allowed) {
    SetEventsNotificationPermissionRequested();
    notEvents = allowed;
}

bool PlayerSettingsData::GetFuelNotificationPermissionRequested() {
    return GetPermissionRequested(notFuelPermissionRequested, notFuelPermissionPrefsKey);
}

void PlayerSettingsData::SetFuelNotificationPermissionRequested() {
    SetPermissionRequested(notFuelPermissionRequested, notFuelPermissionPrefsKey);
}

void PlayerSettingsData::OnFuelNotificationPermission(bool allowed) {
    SetFuelNotificationPermissionRequested();
    notFuel = allowed;
}

bool PlayerSettingsData::GetRepairNotificationPermissionRequested() {
    return GetPermissionRequested(notRepairPermissionRequested, notRepairPermissionPrefsKey);
}

void PlayerSettingsData::SetRepairNotificationPermissionRequested() {
    SetPermissionRequested(notRepairPermissionRequested, notRepairPermissionPrefsKey);
}

void PlayerSettingsData::OnRepairNotificationPermission(bool allowed) {
    SetRepairNotificationPermissionRequested();
    notRepair = allowed;
}

void to_json(engine::Json& json, const PlayerSettingsData& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, PlayerSettingsData& record) {
    RecordIo::Read(json, record);
}
