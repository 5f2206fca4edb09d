/*
 * Gives the camera beside it the whole screen, from 0, 0 to 1, 1; the first one created holds the
 * shared pointer until it is destroyed.
 */
#include "ui/widgets/UISafeArea.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace {

UISafeArea* instance = nullptr;

} // namespace

UISafeArea* UISafeArea::Instance() {
    return instance;
}

void UISafeArea::SetArea() {
    if (cam) {
        cam->SetViewportRect(engine::Rect(0.0f, 0.0f, 1.0f, 1.0f));
    }
}

void UISafeArea::Activate() {
    active = true;
    SetArea();
}

void UISafeArea::Deactivate() {
    active = false;
    SetArea();
}

void UISafeArea::OnCreate() {
    if (instance != nullptr) {
        // A later one leaves before finding its camera, so its SetArea changes nothing.
        return;
    }
    instance = this;
    cam = GetSceneObject().GetComponent<engine::Camera>();
    if (!cam) {
        engine::Log::Error("{}", NoCameraError);
        return;
    }
    SetArea();
}

void UISafeArea::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}
