/*
 * Plays the object's tweens on request and reads two pose values, which keep their defaults when
 * absent.
 */
#include "presentation/cameras/FinishCameraPosition.h"

#include "engine/core/Json.h"
#include "engine/tween/TweenAnimation.h"

void FinishCameraPosition::Play() {
    engine::TweenAnimation::PlayOn(GetSceneObject());
}

void FinishCameraPosition::Deserialize(const engine::Json& data) {
    lookAtCar = engine::JsonValue(data, "lookAtCar", lookAtCar);
    FOV = engine::JsonValue(data, "FOV", FOV);
}
