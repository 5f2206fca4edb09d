/*
 * Holds a camera pose's field of view and picks the start and target values that fit the screen's
 * aspect class. The values come from Deserialize, ChooseFOV reduces them to FOV and toFOV, and
 * Play starts the object's tweens. On supplies a marker for points that carry none.
 */
#include "presentation/cameras/CameraAnimPosition.h"

#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenAnimation.h"
#include "ui/widgets/UIRootAspect.h"

#include <utility>

namespace Module::Cameras {

namespace {

using AspectRatio = UIRootAspect::AspectRatio;

} // namespace

void CameraAnimPosition::OnCreate() {
    Self = &GetTransform();
    ChooseFOV();
}

// Rerun this after changing FOV_Active or one of the pairs, as FOV and toFOV are only copies of
// the choice.
void CameraAnimPosition::ChooseFOV() {
    if (!FOV_Active) {
        // Only FOV is set, to 55; toFOV keeps the value it had.
        FOV = InactiveFOV;
        return;
    }
    std::pair<float, float> pair;
    switch (UIRootAspect::GetAspectRatio()) {
    case AspectRatio::R_16_9:
        pair = {FOV_16_9, toFOV_16_9};
        break;
    case AspectRatio::R_16_10:
        pair = {FOV_16_10, toFOV_16_10};
        break;
    case AspectRatio::R_5_3:
        pair = {FOV_5_3, toFOV_5_3};
        break;
    case AspectRatio::R_3_2:
        pair = {FOV_3_2, toFOV_3_2};
        break;
    case AspectRatio::R_4_3:
        pair = {FOV_4_3, toFOV_4_3};
        break;
    // Any aspect class without a case of its own uses the 18:9 pair.
    default:
        pair = {FOV_18_9, toFOV_18_9};
        break;
    }
    FOV = pair.first;
    toFOV = pair.second;
}

CameraAnimPosition& CameraAnimPosition::On(engine::Transform& point) {
    if (CameraAnimPosition* carried = point.GetSceneObject().GetComponent<CameraAnimPosition>()) {
        return *carried;
    }
    CameraAnimPosition& added = point.GetSceneObject().AddComponent<CameraAnimPosition>();
    // A new marker starts with the flag on and every pair at 0. Clearing the flag and choosing
    // again makes FOV 55 instead of 0.
    added.FOV_Active = false;
    added.ChooseFOV();
    return added;
}

void CameraAnimPosition::Play() {
    engine::TweenAnimation::PlayOn(GetSceneObject());
}

// Keys missing from the data keep the current values.
void CameraAnimPosition::Deserialize(const engine::Json& data) {
    FOV_Active = engine::JsonValue(data, "FOV_Active", FOV_Active);
    toFovDelay = engine::JsonValue(data, "toFovDelay", toFovDelay);
    toFovDump = engine::JsonValue(data, "toFovDump", toFovDump);
    FOV_18_9 = engine::JsonValue(data, "FOV_18_9", FOV_18_9);
    toFOV_18_9 = engine::JsonValue(data, "toFOV_18_9", toFOV_18_9);
    FOV_16_9 = engine::JsonValue(data, "FOV_16_9", FOV_16_9);
    toFOV_16_9 = engine::JsonValue(data, "toFOV_16_9", toFOV_16_9);
    FOV_5_3 = engine::JsonValue(data, "FOV_5_3", FOV_5_3);
    toFOV_5_3 = engine::JsonValue(data, "toFOV_5_3", toFOV_5_3);
    FOV_16_10 = engine::JsonValue(data, "FOV_16_10", FOV_16_10);
    toFOV_16_10 = engine::JsonValue(data, "toFOV_16_10", toFOV_16_10);
    FOV_3_2 = engine::JsonValue(data, "FOV_3_2", FOV_3_2);
    toFOV_3_2 = engine::JsonValue(data, "toFOV_3_2", toFOV_3_2);
    FOV_4_3 = engine::JsonValue(data, "FOV_4_3", FOV_4_3);
    toFOV_4_3 = engine::JsonValue(data, "toFOV_4_3", toFOV_4_3);
    // Lasts only on an inactive marker; with FOV_Active on, ChooseFOV overwrites it with the
    // pair's second value.
    toFOV = engine::JsonValue(data, "toFOV", toFOV);
    lookAtCar = engine::JsonValue(data, "lookAtCar", lookAtCar);
}

} // namespace Module::Cameras
