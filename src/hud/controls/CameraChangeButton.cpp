/*
 * Has PlayerDB change the camera mode, then rewrites the label from the stored settings: camAngle
 * 0 shows as 1.
 */
#include "hud/controls/CameraChangeButton.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"

namespace Module::UI {

void CameraChangeButton::OnStart() {
    UIOstrelButton::OnStart();
    ShowAngle();
}

void CameraChangeButton::ButtonClick() {
    PlayerDB::ChangeCameraMode();
    ShowAngle();
}

void CameraChangeButton::ShowAngle() {
    SetText(static_cast<int>(PlayerDB::Settings().camAngle) + 1);
}

} // namespace Module::UI
