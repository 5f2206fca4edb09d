/*
 * Checks three small components: one hides a particle object after its duration, one flushes the
 * graphics device on certain chips, and one applies the frame rate option and remembers the last
 * interface input. Time passes by running whole game frames, and device, screen and input are
 * replaced by null backends and hand-raised events. Backends, time scale and the optimizer's
 * values are global, so the tests put them back before they end.
 */
#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/NullPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/GameFrame.h"
#include "engine/time/Time.h"
#include "engine/ui/UICamera.h"
#include "presentation/effects/FIX_8322.h"
#include "presentation/effects/ParticleDestroyer.h"
#include "presentation/effects/RenderingOptimizer.h"
#include "tools/race/GameRaceFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace presentation_test {
namespace {

using Module::Core::RenderingOptimizer;
using Module::Presentation::FIX_8322;
using Module::Presentation::ParticleDestroyer;

class SmallEffectsTest : public tools_test::FreshGame<> {
protected:
    static void RunSeconds(float seconds) { engine::GameFrame::Run(engine::GameFrame::In(seconds)); }
};

TEST_F(SmallEffectsTest, AParticleObjectHidesOneSystemDurationAfterItsLastEnablingInScaledTime) {
    engine::SceneObject& object = engine::SceneObject::Create("Burst");
    object.AddComponent<engine::ParticleSystem>().Main().duration = 2.5f;
    // Added after the particle system, because the waiting time is taken from that system's
    // duration.
    auto& destroyer = object.AddComponent<ParticleDestroyer>();
    EXPECT_FLOAT_EQ(destroyer.waitTime, 2.5f);
    RunSeconds(1.0f);
    // Enabling again starts the wait anew at 1 s, so hiding is due at 3.5 s. After 2.4 s more the
    // clock is at 3.4 s, past the first due time of 2.5 s but short of the new one.
    destroyer.SetEnabled(false);
    destroyer.SetEnabled(true);
    RunSeconds(2.4f);
    EXPECT_TRUE(object.ActiveSelf()) << "2.5 s from the second enabling, not the first";
    // Three seconds of frames at scale 0 add nothing to the wait; the 0.2 s that follow bring it
    // from 2.4 to 2.6 s and hide the object.
    engine::Time::SetTimeScale(0.0f);
    RunSeconds(3.0f);
    EXPECT_TRUE(object.ActiveSelf()) << "a paused game waits";
    engine::Time::SetTimeScale(1.0f);
    RunSeconds(0.2f);
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_TRUE(object.IsAlive()) << "hidden, not destroyed";
}

TEST_F(SmallEffectsTest, ADisabledParticleObjectIsNotHiddenLater) {
    engine::SceneObject& object = engine::SceneObject::Create("Burst");
    object.AddComponent<engine::ParticleSystem>().Main().duration = 1.0f;
    // Disabled before a frame has run; the 2 s that follow are twice the duration, so a wait left
    // pending would have hidden the object.
    object.AddComponent<ParticleDestroyer>().SetEnabled(false);
    RunSeconds(2.0f);
    EXPECT_TRUE(object.ActiveSelf());
}

// A graphics device by the name a test chooses.
class NamedDevice : public engine::NullRenderBackend {
public:
    explicit NamedDevice(std::string name) : name(std::move(name)) {}
    std::string DeviceName() const override { return name; }

private:
    std::string name;
};

TEST_F(SmallEffectsTest, TheFlushRunsAtEveryFrameEndOnlyOnTheTwoChipsAndRemovesItselfElsewhere) {
    struct Case {
        const char* device;
        bool flushes;
    };
    // The family name is not enough for a match: GE8300 shares it with the two chips that flush
    // and is still left alone.
    for (const Case& c : {Case{"PowerVR Rogue GE8322", true}, Case{"PowerVR Rogue GE8320", true},
                          Case{"PowerVR Rogue GE8300", false}, Case{"llvmpipe", false}}) {
        auto device = std::make_shared<NamedDevice>(c.device);
        engine::RenderSystem::SetBackend(device);
        engine::SceneObject& object = engine::SceneObject::Create("Fix");
        object.AddComponent<FIX_8322>();
        // Five frames give five flushes, one for each frame end. On other devices the component
        // has gone by then, and its absence is the first thing checked.
        engine::GameFrame::Run(5);
        EXPECT_EQ(object.GetComponent<FIX_8322>() != nullptr, c.flushes) << c.device;
        EXPECT_EQ(device->FlushCount(), c.flushes ? 5 : 0) << c.device;
        EXPECT_TRUE(object.IsAlive()) << "the object stays";
        // The component goes, with a frame to complete its removal, before the backend is reset,
        // so it does not carry over to the next device.
        engine::Destroy(&object);
        engine::GameFrame::Run(1);
        engine::RenderSystem::SetBackend(nullptr);
    }
}

TEST_F(SmallEffectsTest, TheFrameRateOptionReachesTheEngineWhenTheOptimizerIsMade) {
    auto platform = std::make_shared<engine::NullPlatform>();
    platform->SetRefreshRate(90);
    engine::Platform::SetBackend(platform);
    // The screen and its 90 Hz have to reach the engine before the optimizer is made, because the
    // native option takes its rate from them.
    engine::Platform::PumpEvents();
    // Written straight to the field, so that making the optimizer is what applies it; the later
    // SetTargetFPS call takes effect by itself.
    PlayerDB::Settings().targetFps = TargetFPS::Native;
    engine::SceneObject& object = engine::SceneObject::Create("GameManager");
    object.AddComponent<RenderingOptimizer>();
    EXPECT_EQ(engine::Time::TargetFrameRate(), 90);
    EXPECT_EQ(RenderingOptimizer::game_FPS, 90);
    PlayerDB::Settings().SetTargetFPS(TargetFPS::FPS30);
    EXPECT_EQ(RenderingOptimizer::game_FPS, 30);
    EXPECT_EQ(engine::Time::TargetFrameRate(), 30) << "the settings record applies it";
    engine::Destroy(&object);
    engine::GameFrame::Run(1);
    engine::Platform::SetBackend(nullptr);
}

TEST_F(SmallEffectsTest, TheOptimizerKeepsTheTimeOfTheLastInterfaceInput) {
    engine::SceneObject& object = engine::SceneObject::Create("GameManager");
    object.AddComponent<RenderingOptimizer>();
    RunSeconds(1.0f);
    engine::UICamera::onDrag().Raise(nullptr, engine::Vector2(3.0f, 0.0f));
    EXPECT_FLOAT_EQ(RenderingOptimizer::lastAction, engine::Time::GameTimeFloat());
    RunSeconds(0.5f);
    // A release counts as input just as a press does.
    engine::UICamera::onPress().Raise(nullptr, false);
    EXPECT_FLOAT_EQ(RenderingOptimizer::lastAction, engine::Time::GameTimeFloat());
    // The argument is an offset from the present, so the last action now lies ten seconds in the
    // future.
    RenderingOptimizer::SetLastActionManual(10.0f);
    EXPECT_FLOAT_EQ(RenderingOptimizer::lastAction, engine::Time::GameTimeFloat() + 10.0f);
    EXPECT_FALSE(RenderingOptimizer::Active());
    // The value is static and outlives the object, so removal has to reset it. The scroll
    // afterwards would set it again if a handler were still attached.
    engine::Destroy(&object);
    engine::GameFrame::Run(1);
    EXPECT_EQ(RenderingOptimizer::lastAction, 0.0f);
    engine::UICamera::onScroll().Raise(nullptr, 1.0f);
    EXPECT_EQ(RenderingOptimizer::lastAction, 0.0f) << "its handlers left with it";
}

} // namespace
} // namespace presentation_test
