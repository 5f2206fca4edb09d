/*
 * Switches 3D camera rendering on and off and passes changed graphics settings on to the scene's
 * render manager. The methods share the cameraRendering reference, which is filled on demand,
 * either by a search for the type or from the parents of the main camera. The three change
 * handlers go through ApplyRenderChange, which calls a ready manager at once and otherwise waits
 * for it in a coroutine.
 */
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/tasks/Awaiters.h"
#include "race/flow/GameManager.h"
#include "race/services/ICameraRenderingManager.h"
#include "race/services/RacePresentationServices.h"

#include <exception>
#include <stdexcept>

namespace Module::Core {

namespace {

constexpr const char* MainCameraTag = "MainCamera";

} // namespace

ICameraRenderingManager* GameManager::CachedRenderManager() {
    if (!cameraRendering) {
        cameraRendering = engine::SceneObject::FindObjectOfType<ICameraRenderingManager>();
    }
    return cameraRendering.Get();
}

// The garage environment follows the state even when no render manager is found.
void GameManager::Set3DCameraRenderingState(bool state, bool changeFinalCam) {
    if (ICameraRenderingManager* manager = CachedRenderManager()) {
        manager->SetCameraRenderState(state, changeFinalCam);
    }
    RacePresentationServices::Current().SetGarageEnvironmentVisible(state);
}

// Reads only the cached reference and starts no search: with nothing cached the answer is true,
// while a manager without a 3D camera gives false.
bool GameManager::GetCameraRenderingState() {
    const ICameraRenderingManager* manager = cameraRendering.Get();
    if (manager == nullptr) {
        return true;
    }
    const engine::Camera* camera = manager->Camera3D();
    return camera != nullptr && camera->IsEnabled();
}

void GameManager::OnQualityChanged() {
    ApplyRenderChange(&ICameraRenderingManager::SetQuality);
}

void GameManager::OnAntiAliasingChanged() {
    ApplyRenderChange(&ICameraRenderingManager::SetAntiAliasing);
}

void GameManager::OnResolutionChanged() {
    ApplyRenderChange(&ICameraRenderingManager::ResetRendering);
}

void GameManager::ApplyRenderChange(void (ICameraRenderingManager::*change)()) {
    if (ICameraRenderingManager* manager = cameraRendering.Get(); manager != nullptr && manager->Ready()) {
        (manager->*change)();
        return;
    }
    ApplyRenderChangeWhenReady(change).Forget();
}

engine::Task<void> GameManager::ApplyRenderChangeWhenReady(void (ICameraRenderingManager::*change)()) {
    try {
        co_await WaitForCameraReady();
        // Checked again after the wait, because WaitForCameraReady also returns normally when it
        // finds no manager; the change is then dropped.
        if (ICameraRenderingManager* manager = cameraRendering.Get()) {
            (manager->*change)();
        }
    } catch (const std::exception&) {
        // The scene went away before its render manager was ready: nothing to apply it to.
    }
}

engine::Task<void> GameManager::WaitForCameraReady() {
    if (!cameraRendering) {
        if (const engine::SceneObject* mainCamera = engine::SceneObject::FindWithTag(MainCameraTag)) {
            cameraRendering = mainCamera->FindInParents<ICameraRenderingManager>();
        }
    }
    if (!cameraRendering || cameraRendering->Ready()) {
        co_return;
    }
    // The copy ties the wait to one manager even if cameraRendering is reassigned. Its destruction
    // ends the wait too, and the throw below tells that case apart from readiness.
    const engine::Ref<ICameraRenderingManager> awaited = cameraRendering;
    co_await engine::WaitUntil([&awaited] { return !awaited || awaited->Ready(); }, GetCancellationTokenOnDestroy());
    if (!awaited) {
        throw std::runtime_error("the render manager was destroyed before it was ready");
    }
}

} // namespace Module::Core
