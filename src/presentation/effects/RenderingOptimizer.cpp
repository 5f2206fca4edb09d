/*
 * Sets the engine's frame rate from the player's settings once and stamps the game time of
 * interface input. OnCreate hooks press, drag and scroll events to MarkAction, and OnDestroy
 * unhooks them. The results are static, so they can be read without an instance.
 */
#include "presentation/effects/RenderingOptimizer.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/UICamera.h"

namespace Module::Core {

bool RenderingOptimizer::IsGameScene() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    // Build indices 0 and 1 do not count, nor does having no active scene.
    return scene && scene->BuildIndex() > 1;
}

void RenderingOptimizer::SetLastActionManual(float time) {
    // At game time 100, a time of 5 stores 105; the next input overwrites it with the current
    // time, even if that is earlier.
    lastAction = engine::Time::GameTimeFloat() + time;
}

void RenderingOptimizer::SetOptimization() {
    MarkAction();
}

void RenderingOptimizer::MarkAction() {
    lastAction = engine::Time::GameTimeFloat();
}

void RenderingOptimizer::OnCreate() {
    PlayerLoopMono::OnCreate();
    using engine::UICamera;
    // The handlers capture nothing, as MarkAction is static; the returned ids are what OnDestroy
    // needs to remove them.
    pressHandler = UICamera::onPress().Add([](engine::SceneObject*, bool) { MarkAction(); });
    dragStartHandler = UICamera::onDragStart().Add([](engine::SceneObject*) { MarkAction(); });
    dragHandler = UICamera::onDrag().Add([](engine::SceneObject*, engine::Vector2) { MarkAction(); });
    scrollHandler = UICamera::onScroll().Add([](engine::SceneObject*, float) { MarkAction(); });
    game_FPS = PlayerDB::Settings().GetTargetFPS();
    engine::Time::SetTargetFrameRate(game_FPS);
    PlayerDB::OnFPSChanged.Add(this, &RenderingOptimizer::OnFPSChanged);
}

void RenderingOptimizer::OnFPSChanged(int fps) {
    // Only records the new rate; this handler does not pass it to the engine.
    game_FPS = fps;
}

void RenderingOptimizer::OnDestroy() {
    lastAction = 0.0f;
    using engine::UICamera;
    UICamera::onPress().Remove(pressHandler);
    UICamera::onDragStart().Remove(dragStartHandler);
    UICamera::onDrag().Remove(dragHandler);
    UICamera::onScroll().Remove(scrollHandler);
    PlayerDB::OnFPSChanged.Remove(this, &RenderingOptimizer::OnFPSChanged);
    PlayerLoopMono::OnDestroy();
}

} // namespace Module::Core
