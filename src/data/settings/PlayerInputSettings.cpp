/*
 * Answers the input layer from the player database at the moment of each call, so it holds no
 * option values of its own that could go out of date.
 */
#include "data/settings/PlayerInputSettings.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"

SteeringControl PlayerInputSettings::GetSteeringControl() {
    return PlayerDB::Settings().steeringControl;
}

std::uint8_t PlayerInputSettings::SteeringSens() {
    return PlayerDB::Settings().steeringSens;
}

std::uint8_t PlayerInputSettings::TiltSens() {
    return PlayerDB::Settings().tiltSens;
}

std::uint8_t PlayerInputSettings::WheelSens() {
    return PlayerDB::Settings().wheelSens;
}

bool PlayerInputSettings::AutoThrottle() {
    return PlayerDB::Settings().autoThrottle;
}

GamepadButtonMap PlayerInputSettings::GetGamepadButtonMap() {
    return PlayerDB::Settings().GetGamepadButtonMap();
}

void PlayerInputSettings::ChangeCameraMode() {
    PlayerDB::ChangeCameraMode();
}

void PlayerInputSettings::Install() {
    // The static object outlives this call, as the installed pointer needs; installing again
    // reuses the same one.
    static PlayerInputSettings settings;
    InputSettings::Install(&settings);
}
