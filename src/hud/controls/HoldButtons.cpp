/*
 * Turns touches into driving input: Hold writes the held state to InputManager, with isLeft
 * choosing the side. Throttle, brake and handbrake have a flag per side, so releasing one button
 * leaves the other's press standing.
 */
#include "hud/controls/HoldButtons.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "foundation/input/InputManager.h"

namespace Module::UI {

void HoldButton::Deserialize(const engine::Json& data) {
    TouchButton::Deserialize(data);
    // Without an isLeft entry the current value stays.
    isLeft = engine::JsonValue(data, "isLeft", isLeft);
}

void ThrottleButton::Hold(bool held) {
    (isLeft ? InputManager::Gas1Pressed : InputManager::Gas2Pressed) = held;
}

void BrakeButton::Hold(bool held) {
    (isLeft ? InputManager::Brake1Pressed : InputManager::Brake2Pressed) = held;
}

void HandbrakeButton::OnEnable() {
    TouchButton::OnEnable();
    // Checked at each enabling, so a changed setting takes effect then.
    GetSceneObject().SetActive(!PlayerDB::Settings().autoHandbrake);
}

void HandbrakeButton::Hold(bool held) {
    (isLeft ? InputManager::Handbrake1Pressed : InputManager::Handbrake2Pressed) = held;
}

void SteeringButton::Hold(bool held) {
    if (isLeft) {
        InputManager::SetSteeringLeft(held);
    } else {
        InputManager::SetSteeringRight(held);
    }
}

} // namespace Module::UI
