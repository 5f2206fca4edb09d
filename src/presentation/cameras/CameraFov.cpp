/*
 * Scales its object to fill the view of a camera found among its parents, at a set distance in
 * front of it.
 */
#include "presentation/cameras/CameraFov.h"

#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Module::Cameras {

void CameraFov::OnStart() {
    self = &GetTransform();
    cam = GetSceneObject().FindInParents<engine::Camera>();
    // Without a camera the base class's OnStart is not run either.
    if (!cam) {
        return;
    }
    camTrans = &cam->GetTransform();
    Resize();
    PlayerLoopMono::OnStart();
}

void CameraFov::Resize() {
    if (!cam || !self || !camTrans) {
        return;
    }
    const engine::Vector3 rotation = camTrans->EulerAngles();
    // With the camera unrotated, the view's width and height lie along world x and y. Corners at
    // (-4, -2) and (4, 2) then give a scale of 8 by 4, and an enlarge of 1.5 makes it 12 by 6.
    camTrans->SetRotation(engine::Quaternion::Identity());
    self->SetLocalPosition(engine::Vector3(0.0f, 0.0f, distance));
    const engine::Vector3 w0 = cam->ViewportToWorldPoint(engine::Vector3(0.0f, 0.0f, distance));
    const engine::Vector3 w1 = cam->ViewportToWorldPoint(engine::Vector3(1.0f, 1.0f, distance));
    engine::Vector3 scale(w1.x - w0.x, w1.y - w0.y, self->LocalScale().z);
    // Puts back the rotation saved above.
    camTrans->SetRotation(engine::Quaternion::Euler(rotation));
    if (enlarge != 1.0f) {
        scale.x *= enlarge;
        scale.y *= enlarge;
    }
    self->SetLocalScale(scale);
}

void CameraFov::Deserialize(const engine::Json& data) {
    PlayerLoopMono::Deserialize(data);
    distance = engine::JsonValue(data, "distance", distance);
    enlarge = engine::JsonValue(data, "enlarge", enlarge);
}

} // namespace Module::Cameras
