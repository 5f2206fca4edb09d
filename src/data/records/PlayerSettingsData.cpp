#include "data/records/PlayerSettingsData.h"

#include "data/services/DeviceServices.h"
#include "data/settings/DefaultSettings.h"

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
    default:
        return DeviceServices::Current().ScreenRefreshRate();
    }
}
