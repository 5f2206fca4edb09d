#pragma once

#include "data/records/ControlScheme.h"
#include "data/settings/DefaultOptions.h"
#include "engine/core/JsonFwd.h"
#include "foundation/input/GamepadButtonMap.h"
#include "foundation/input/SteeringControl.h"

#include <cstdint>
#include <optional>
#include <string>

enum class AdConsent : std::uint8_t { NotReviewed = 0, Personalized = 1, NonPersonalized = 2 };
enum class PolicyConsent : std::uint8_t { NotReviewed = 0, Accepted = 1, Updated = 2 };
enum class CameraAngle : std::uint8_t { TPS = 0, TPS_FAR = 1, FPS = 2 };

// The player's options: consents, graphics, sound, camera, frame rate, language, controls and sensitivities, and
// the notification switches. A new record starts from the default options.
class PlayerSettingsData {
public:
    AdConsent adsConsent = AdConsent::NotReviewed;
    PolicyConsent policyConsent = PolicyConsent::NotReviewed;
    std::int32_t policyVersion = 1;
    std::optional<GamepadButtonMap> gamepadMap;
    bool schemeSymmetric = true;
    CameraAngle camAngle = CameraAngle::TPS;
    std::uint8_t volume = 0;
    // The quality switch of older files; only the save-data migration reads it.
    bool gfxHigh = false;
    RenderingQuality gfx = RenderingQuality::Normal;
    bool assists = false;
    bool music = false;
    bool sfx = false;
    bool screenFx = false;
    bool fullReso = false;
    bool antiAliasing = false;
    bool textureFiltering = false;
    TargetFPS targetFps = TargetFPS::FPS60;
    std::string language;
    std::uint8_t steeringSens = 0;
    std::uint8_t tiltSens = 0;
    std::uint8_t wheelSens = 0;
    ControlScheme control = ControlScheme::ButtonsAuto;
    SteeringControl steeringControl = SteeringControl::Buttons;
    bool autoThrottle = false;
    bool autoHandbrake = false;
    bool notGeneric = true;
    bool notEvents = true;
    bool notVs = true;
    bool notRepair = true;
    bool notFuel = true;
    bool notOffers = true;
    // Not saved: whether the notification permissions were asked (the device preferences keep the answer).
    std::optional<bool> notPermissionRequested;
    std::optional<bool> notVsPermissionRequested;
    std::optional<bool> notEventsPermissionRequested;
    std::optional<bool> notFuelPermissionRequested;
    std::optional<bool> notRepairPermissionRequested;

    // The device preferences that remember the notification permission was asked (1 = asked), apart from the save
    // file so they survive a profile reset and a cloud download.
    static constexpr const char* notPermissionPrefsKey = "notGlobal";
    static constexpr const char* notVsPermissionPrefsKey = "notVs";
    static constexpr const char* notEventsPermissionPrefsKey = "notEvents";
    static constexpr const char* notFuelPermissionPrefsKey = "notFuel";
    static constexpr const char* notRepairPermissionPrefsKey = "notRepair";

    // A new record: the default options of the default settings.
    PlayerSettingsData();

    // Full resolution is for the Ultra quality only; anti-aliasing and texture filtering from High up.
    bool FullResolutionEnabled() const;
    bool AntiAliasingEnabled() const;
    bool TextureFilteringEnabled() const;

    // The frame rate the choice stands for: 30, 60, or the display's own rate.
    std::int32_t ConvertToFPS() const;
    std::int32_t GetTargetFPS() const { return ConvertToFPS(); }
    // A new choice goes to the engine's target frame rate and is announced with the rate (OnFPSChanged).
    void SetTargetFPS(TargetFPS fps);

    bool IsTiltActive() const { return steeringControl == SteeringControl::Tilt; }
    // The gamepad never drives on automatic throttle.
    bool IsAutoThrottleActive() const { return steeringControl != SteeringControl::Gamepad && autoThrottle; }

    // The player's map when it is complete; otherwise the default map, which is kept from then on.
    const GamepadButtonMap& GetGamepadButtonMap();
    void SetGamepadButtonMap(const GamepadButtonMap& map) { gamepadMap = map; }

    bool HasPersonalizedAdConsent() const { return adsConsent == AdConsent::Personalized; }
    void SetPesonalizedAdConsent(AdConsent state) { adsConsent = state; }
    PolicyConsent GetPolicyConsent() const { return policyConsent; }
    void SetPolicyConsent(PolicyConsent state) { policyConsent = state; }

    // Whether the notification permission was asked on this device; the first query of a run reads the
    // preferences, later ones the cache.
    bool GetNotificationPermissionRequested();
    void SetNotificationPermissionRequested();
    // Per category: asked once the general permission was asked, else by the category's own preference.
    bool GetVsNotificationPermissionRequested();
    void SetVsNotificationPermissionRequested();
    // Marks the category as asked and keeps the player's answer in its switch.
    void OnVsNotificationPermission(bool allowed);
    bool GetEventsNotificationPermissionRequested();
    void SetEventsNotificationPermissionRequested();
    void OnEventsNotificationPermission(bool allowed);
    bool GetFuelNotificationPermissionRequested();
    void SetFuelNotificationPermissionRequested();
    void OnFuelNotificationPermission(bool allowed);
    bool GetRepairNotificationPermissionRequested();
    void SetRepairNotificationPermissionRequested();
    void OnRepairNotificationPermission(bool allowed);

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("adsConsent", self.adsConsent);
        visit("policyConsent", self.policyConsent);
        visit("policyVersion", self.policyVersion);
        visit("gamepadMap", self.gamepadMap);
        visit("schemeSymmetric", self.schemeSymmetric);
        visit("camAngle", self.camAngle);
        visit("volume", self.volume);
        visit("gfxHigh", self.gfxHigh);
        visit("gfx", self.gfx);
        visit("assists", self.assists);
        visit("music", self.music);
        visit("sfx", self.sfx);
        visit("screenFx", self.screenFx);
        visit("fullReso", self.fullReso);
        visit("antiAliasing", self.antiAliasing);
        visit("textureFiltering", self.textureFiltering);
        visit("targetFps", self.targetFps);
        visit("language", self.language);
        visit("steeringSens", self.steeringSens);
        visit("tiltSens", self.tiltSens);
        visit("wheelSens", self.wheelSens);
        visit("control", self.control);
        visit("steeringControl", self.steeringControl);
        visit("autoThrottle", self.autoThrottle);
        visit("autoHandbrake", self.autoHandbrake);
        visit("notGeneric", self.notGeneric);
        visit("notEvents", self.notEvents);
        visit("notVs", self.notVs);
        visit("notRepair", self.notRepair);
        visit("notFuel", self.notFuel);
        visit("notOffers", self.notOffers);
    }
    friend void to_json(engine::Json& json, const PlayerSettingsData& record);
    friend void from_json(const engine::Json& json, PlayerSettingsData& record);

private:
    // One category's bookkeeping: its cache and its preference.
    bool GetPermissionRequested(std::optional<bool>& requested, const char* prefsKey);
    static void SetPermissionRequested(std::optional<bool>& requested, const char* prefsKey);
};
