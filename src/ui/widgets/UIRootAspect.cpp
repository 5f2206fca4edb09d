/*
 * Sorts the screen into an aspect class and applies that class's interface height and camera
 * fields of view. The first instance created registers itself and does the work; the results go
 * into statics that can be read without it. SetLoading swaps in the loading height until
 * ResetAspect applies the class's own again.
 */
#include "ui/widgets/UIRootAspect.h"

#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StaticState.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"

UIRootAspect* UIRootAspect::Instance = nullptr;
bool UIRootAspect::ready = false;
UIRootAspect::AspectRatio UIRootAspect::aspectRatio = AspectRatio::R_21_9;
float UIRootAspect::aspectDetected = 0.0f;
float UIRootAspect::menuCamFOV = 27.0f;
int UIRootAspect::Height = 1125;

namespace {

// These values repeat the initial ones above; change both together, or a reset will start from a
// different state.
[[maybe_unused]] const bool resetRegistered = engine::StaticState::AddReset([] {
    UIRootAspect::Instance = nullptr;
    UIRootAspect::ready = false;
    UIRootAspect::aspectRatio = UIRootAspect::AspectRatio::R_21_9;
    UIRootAspect::aspectDetected = 0.0f;
    UIRootAspect::menuCamFOV = 27.0f;
    UIRootAspect::Height = 1125;
});

// Filled by position in SetAspect, so swapping the two float fields would exchange the angles
// without a compile error.
struct ClassSettings {
    int height;
    float normalFov;
    float maxFov;
};

} // namespace

void UIRootAspect::Deserialize(const engine::Json& data) {
    // The field's present value is the fallback, so a missing key keeps the default.
    const auto read = [&data](const char* key, auto& field) { field = engine::JsonValue(data, key, field); };
    read("height_18_9", height_18_9);
    read("height_16_9", height_16_9);
    read("height_16_10", height_16_10);
    read("height_5_3", height_5_3);
    read("height_3_2", height_3_2);
    read("height_4_3", height_4_3);
    read("normalCamFov_18_9", normalCamFov_18_9);
    read("normalCamFov_16_9", normalCamFov_16_9);
    read("normalCamFov_16_10", normalCamFov_16_10);
    read("normalCamFov_5_3", normalCamFov_5_3);
    read("normalCamFov_3_2", normalCamFov_3_2);
    read("normalCamFov_4_3", normalCamFov_4_3);
    read("maxFOV_18_9", maxFOV_18_9);
    read("maxFOV_16_9", maxFOV_16_9);
    read("maxFOV_16_10", maxFOV_16_10);
    read("maxFOV_5_3", maxFOV_5_3);
    read("maxFOV_3_2", maxFOV_3_2);
    read("maxFOV_4_3", maxFOV_4_3);
}

// Runs from widest to narrowest, so each test relies on the ones before it having failed. An
// aspect of 2.17 misses 2.33 and becomes R_18_9; 1.67 misses 1.7 and becomes R_5_3; 1.33 falls
// through to R_4_3.
UIRootAspect::AspectRatio UIRootAspect::ClassOf(float aspect) {
    if (aspect >= 2.44f) {
        return AspectRatio::R_22_9;
    }
    if (aspect >= 2.33f) {
        return AspectRatio::R_21_9;
    }
    if (aspect >= 2.0f) {
        return AspectRatio::R_18_9;
    }
    if (aspect >= 1.7f) {
        return AspectRatio::R_16_9;
    }
    if (aspect == 1.6f) {
        return AspectRatio::R_16_10;
    }
    if (aspect > 1.6f) {
        return AspectRatio::R_5_3;
    }
    if (aspect >= 1.5f) {
        return AspectRatio::R_3_2;
    }
    return AspectRatio::R_4_3;
}

// Once ready, returns the stored class without asking the camera. Otherwise it measures the main
// camera, taking R_18_9 if there is none, and leaves storing the result to SetAspect.
UIRootAspect::AspectRatio UIRootAspect::GetAspectRatio(bool refresh) {
    if (!refresh && ready) {
        return aspectRatio;
    }
    const engine::Camera* camera = engine::Camera::Main();
    return camera != nullptr ? ClassOf(camera->Aspect()) : AspectRatio::R_18_9;
}

void UIRootAspect::ResetAspect() {
    if (Instance != nullptr) {
        Instance->SetAspect();
    }
}

// Changes only the root; the static Height keeps the class's value.
void UIRootAspect::SetLoading() {
    if (Instance != nullptr && Instance->root) {
        Instance->root->SetManualHeight(loadingHeight);
    }
}

void UIRootAspect::SetAspect() {
    aspectRatio = GetAspectRatio(true);
    // Starts with the 4:3 values, which is why that case below only breaks.
    ClassSettings settings{height_4_3, normalCamFov_4_3, maxFOV_4_3};
    switch (aspectRatio) {
    // The two wider classes have no settings of their own and share those of 18:9.
    case AspectRatio::R_21_9:
    case AspectRatio::R_18_9:
    case AspectRatio::R_22_9:
        settings = {height_18_9, normalCamFov_18_9, maxFOV_18_9};
        break;
    case AspectRatio::R_16_9:
        settings = {height_16_9, normalCamFov_16_9, maxFOV_16_9};
        break;
    case AspectRatio::R_16_10:
        settings = {height_16_10, normalCamFov_16_10, maxFOV_16_10};
        break;
    case AspectRatio::R_5_3:
        settings = {height_5_3, normalCamFov_5_3, maxFOV_5_3};
        break;
    case AspectRatio::R_3_2:
        settings = {height_3_2, normalCamFov_3_2, maxFOV_3_2};
        break;
    case AspectRatio::R_4_3:
        break;
    }
    menuCamFOV = settings.normalFov;
    zoomOutMaxFOV = settings.maxFov;
    if (root) {
        root->SetManualHeight(settings.height);
    }
    Height = settings.height;
}

// The panel gives way to the frame buffer: alpha is 0 while that is visible and 1 otherwise.
void UIRootAspect::OnFrameBufferVisible(bool visible) {
    if (!panel) {
        panel = GetSceneObject().GetComponent<engine::UIPanel>();
    }
    if (panel) {
        panel->SetAlpha(visible ? 0.0f : 1.0f);
    }
}

void UIRootAspect::OnCreate() {
    // A later instance does none of the set-up while the first is registered.
    if (Instance != nullptr) {
        return;
    }
    Instance = this;
    root = GetSceneObject().GetComponent<engine::UIRoot>();
    const engine::Camera* uiCamera = GetSceneObject().FindInChildren<engine::Camera>();
    // Measured on the camera below this object, whereas the class comes from the main camera.
    aspectDetected = uiCamera != nullptr ? uiCamera->Aspect() : 0.0f;
    SetAspect();
    // Set after SetAspect, so GetAspectRatio never returns a class that has not been worked out
    // yet.
    ready = true;
}

void UIRootAspect::OnDestroy() {
    // Only the registered instance clears the state; destroying another one must not unregister
    // it.
    if (Instance == this) {
        ready = false;
        Instance = nullptr;
    }
}
