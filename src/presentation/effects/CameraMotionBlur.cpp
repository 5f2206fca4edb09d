/*
 * Drives the blur overlay by writing the amount and the source image into its mesh renderer's
 * material. OnCreate must find that material first; without one, both setters do nothing.
 */
#include "presentation/effects/CameraMotionBlur.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"

namespace Module::Cameras {

namespace {

int TurboValId() {
    static const int id = engine::Material::PropertyId("_TurboVal");
    return id;
}

int MainTexId() {
    static const int id = engine::Material::PropertyId("_MainTex");
    return id;
}

} // namespace

void CameraMotionBlur::OnCreate() {
    if (const auto* renderer = GetSceneObject().FindInChildren<engine::MeshRenderer>(true)) {
        mat = renderer->SharedMaterial();
    }
    // The material is shared, so it may still hold an amount written earlier; zeroing it makes the
    // overlay start out invisible.
    SetValue(0.0f);
}

void CameraMotionBlur::SetValue(float val) {
    if (engine::Material* material = mat.Get()) {
        material->SetFloat(TurboValId(), val);
    }
}

void CameraMotionBlur::SetTexture(engine::RenderTexture* tex) {
    if (engine::Material* material = mat.Get()) {
        material->SetTexture(MainTexId(), tex);
    }
}

void CameraMotionBlur::Dispose() {
    engine::Destroy(&GetSceneObject());
}

} // namespace Module::Cameras
