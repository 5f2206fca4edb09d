/*
 * Leads from the boot scene to the menu. OnStart starts the coroutine and does not wait for it; a
 * failed load is logged and leaves the game manager uninitialised.
 */
#include "game/BootScene.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/tasks/Awaiters.h"
#include "race/flow/GameManager.h"

using Module::Core::GameManager;

void BootScene::OnStart() {
    LoadMenuScene().Forget();
}

engine::Task<void> BootScene::LoadMenuScene() {
    GameManager::Init();
    const engine::AsyncOperation load = engine::SceneManager::LoadSceneAsync(GameManager::MenuSceneIndex);
    // The lambda holds its own copy of the operation.
    engine::WaitUntil loaded([load] { return load.IsDone(); });
    co_await loaded;
    if (!load.Succeeded()) {
        engine::Log::Error("Boot: the menu scene could not be loaded; is content/ complete?");
        co_return;
    }
    if (GameManager* manager = GameManager::Self()) {
        manager->Initialize();
    }
}
