/*
 * Checks how the game manager hands rendering requests to a render manager that may be absent, not
 * ready yet, or destroyed while it is waited for. A fake one sits as a component on a scene object
 * and writes each call down as text. Requests made before it is ready are held until a frame finds
 * it ready; later ones go through at once.
 */
#include "GameManagerFixture.h"

#include "race/services/ICameraRenderingManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game_manager_test {
namespace {

// A render manager that becomes ready when the test says so.
class FakeRenderManager : public Module::Core::ICameraRenderingManager {
public:
    bool Ready() const override { return ready; }
    engine::Camera* Camera3D() const override { return nullptr; }
    void SetCameraRenderState(bool state, bool) override { calls.push_back(state ? "render-on" : "render-off"); }
    // The frame number goes into the text so that a test can tell in which frame the call came,
    // not only that it came.
    void SetQuality() override { calls.push_back("quality@" + std::to_string(engine::Time::FrameCount())); }
    void SetAntiAliasing() override { calls.push_back("aa@" + std::to_string(engine::Time::FrameCount())); }
    void ResetRendering() override { calls.push_back("reset"); }

    bool ready = false;
    std::vector<std::string> calls;
};

using CameraHookTest = GameManagerFixture;

TEST_F(CameraHookTest, WithoutARenderManagerNothingIsAppliedAndThe3DStateReadsOn) {
    manager->OnQualityChanged();
    manager->OnAntiAliasingChanged();
    RunFrames(2);
    EXPECT_TRUE(manager->GetCameraRenderingState());
    // With nothing to wait for, the task is complete on return, without a frame having to run.
    const engine::Task<void> wait = manager->WaitForCameraReady();
    EXPECT_TRUE(wait.IsCompleted());
}

TEST_F(CameraHookTest, ChangesAskedForBeforeTheManagerIsReadyApplyOnceEachInOrderWhenItIs) {
    engine::SceneObject& camera = engine::SceneObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    auto& renderer = camera.AddComponent<FakeRenderManager>();
    manager->OnQualityChanged();
    manager->OnAntiAliasingChanged();
    RunFrames(3);
    EXPECT_TRUE(renderer.calls.empty());
    renderer.ready = true;
    RunFrames(1);
    // Read after the single frame in which the fake became ready: both held calls must carry this
    // number, in the order they were asked for.
    const std::string frame = std::to_string(engine::Time::FrameCount());
    EXPECT_EQ(renderer.calls, (std::vector<std::string>{"quality@" + frame, "aa@" + frame}));
    // Further frames must not repeat the held calls, so the count stays at 2.
    RunFrames(3);
    EXPECT_EQ(renderer.calls.size(), 2u);
    // Ready now: a change applies at once.
    manager->OnResolutionChanged();
    EXPECT_EQ(renderer.calls.back(), "reset");
}

TEST_F(CameraHookTest, TurningRenderingOffAndOnHidesAndShowsTheGarageLook) {
    auto& renderer = engine::SceneObject::Create("Renderer").AddComponent<FakeRenderManager>();
    manager->Set3DCameraRenderingState(false, true);
    manager->Set3DCameraRenderingState(true, true);
    // The render calls and the garage look are kept in separate lists, so the order between the
    // two is not checked here.
    EXPECT_EQ(renderer.calls, (std::vector<std::string>{"render-off", "render-on"}));
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"garage-look:hidden@NOT_SET", "garage-look:shown@NOT_SET"}));
}

TEST_F(CameraHookTest, AManagerDestroyedBeforeItIsReadyEndsTheWaitQuietly) {
    engine::SceneObject& camera = engine::SceneObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<FakeRenderManager>();
    manager->OnQualityChanged();
    // Destroyed at once, while the quality change is still waiting for it, so the next frames meet
    // a manager that is gone.
    engine::DestroyNow(&camera);
    RunFrames(2);
    EXPECT_EQ(GameManager::Self(), manager);
}

} // namespace
} // namespace game_manager_test
