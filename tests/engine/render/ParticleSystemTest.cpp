/*
 * Checks particle emission, motion, lifetime and drawing by stepping time in fixed amounts and
 * counting what is alive. The fixture supplies a cleared system with round numbers, so expected
 * counts follow from rate times time. Tests change its modules, then either play it over frames,
 * simulate one step or emit by hand. Others load modules from JSON, or read the particles back
 * from the pass that a null backend recorded.
 */
#include "engine/render/ParticleSystem.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderSystem.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

using engine::ParticleSystem;
using engine::SceneObject;
using engine::Vector3;

class ParticleSystemTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneObject& object = SceneObject::Create("sparks");
        system = &object.AddComponent<ParticleSystem>();
        // Clears whatever the new component began with, so a test starts from no particles and
        // chooses itself when to play.
        system->Stop(engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        // One second of life at 50 particles per second keeps about 50 alive. The point shape
        // starts them all at the emitter's origin, which makes positions predictable.
        system->Main().startLifetime = 1.0f;
        system->Main().duration = 1.0f;
        system->Emission().rateOverTime = 50.0f;
        system->Shape().shapeType = engine::ParticleSystemShapeType::Point;
    }

    ParticleSystem* system = nullptr;
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndParticlesDieAtTheirLifetime) {
    system->Play();
    RunFrames(10, 0.02f);
    // Ten frames of 0.02 s make 0.2 s, and 50 per second over that time gives 10.
    EXPECT_EQ(system->ParticleCount(), 10);
    RunFrames(100, 0.02f);
    // A second's worth lives at a time.
    EXPECT_NEAR(system->ParticleCount(), 50, 1);
    system->Stop();
    // Stop without an argument ends emission but lets living particles finish.
    EXPECT_TRUE(system->IsPlaying() || system->ParticleCount() > 0);
    // 51 frames are 1.02 s, just over the one second that the youngest particle can live.
    RunFrames(51, 0.02f);
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_TRUE(system->IsStopped());
}

TEST_F(ParticleSystemTest, AOneShotEndsAfterItsDurationAndBurstsFireOnce) {
    system->Main().loop = false;
    system->Main().duration = 0.5f;
    system->Emission().rateOverTime = 0.0f;
    system->Emission().bursts = {{0.0f, 5}, {0.2f, 3}};
    system->Play();
    // 26 frames reach 0.52 s, past the 0.5 s duration. Both bursts have fired, giving 5 + 3 = 8,
    // and no particle has reached its one second of life.
    RunFrames(26, 0.02f);
    EXPECT_EQ(system->ParticleCount(), 8);
    EXPECT_FALSE(system->IsEmitting());
    // The clock is now at 1.72 s, while the last burst's particles ended at about 1.2 s. With
    // nothing left to emit, the system is no longer alive.
    RunFrames(60, 0.02f);
    EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticleSystemTest, BurstsComeFromDataAndANegativeCountEmitsNothing) {
    const std::optional<engine::Json> data =
        engine::ParseJson(R"({"loop": false, "rateOverTime": 0, "bursts": [{"time": 0, "count": 2}, {"time": 0.1,
        "count": -4}]})");
    ASSERT_TRUE(data);
    system->Deserialize(*data);
    ASSERT_EQ(system->Emission().bursts.size(), 2u);
    // The count of -4 is raised to 0 on loading, and the burst itself stays in the list.
    EXPECT_EQ(system->Emission().bursts[1].count, 0);
    system->Play();
    // 0.2 s goes past the second burst at 0.1 s, so a total of 2 shows that it added nothing.
    RunFrames(10, 0.02f);
    EXPECT_EQ(system->ParticleCount(), 2);
}

TEST_F(ParticleSystemTest, ParticlesMoveWithSpeedGravityAndForces) {
    system->Main().startSpeed = 2.0f;
    system->Main().gravityModifier = 1.0f;
    system->ForceOverLifetime().enabled = true;
    system->ForceOverLifetime().force = {1, 0, 0};
    system->Emit(1);
    system->Play();
    // With emission off, the hand-emitted particle is the only one; the rate would otherwise add
    // more during the half second.
    system->Emission().enabled = false;
    system->Simulate(0.5f);
    ASSERT_EQ(system->ParticleCount(), 1);
    const engine::Particle& particle = system->Particles().front();
    // Forward at 2 m/s, then pulled down and sideways for half a second, one step.
    EXPECT_NEAR(particle.position.z, 1.0f, 1e-4f);
    // Velocity is updated before position: a force of 1 over 0.5 s gives speed 0.5, and 0.5 s at
    // that speed gives 0.25. Moving first would leave x at 0. Gravity works the same way on y.
    EXPECT_NEAR(particle.position.x, 0.25f, 1e-4f);
    EXPECT_NEAR(particle.position.y, -9.81f * 0.25f, 1e-3f);
}

TEST_F(ParticleSystemTest, DataGivesAStartColourRangeAndTheLifetimeModules) {
    system->Deserialize(engine::Json::parse(R"({"startColor": [0, 0, 0, 1], "startColorMax": [1, 1, 1, 0],
        "forceOverLifetime": [1, 2, 3], "velocityOverLifetime": [0, -1, 0],
        "colorOverLifetime": [[1, 1, 1, 1], [0, 0, 0, 0]]})"));
    // The data has no enabled flag; giving a module's values is enough to switch it on.
    EXPECT_TRUE(system->ForceOverLifetime().enabled);
    EXPECT_FLOAT_EQ(system->ForceOverLifetime().force.z, 3.0f);
    EXPECT_TRUE(system->VelocityOverLifetime().enabled);
    EXPECT_FLOAT_EQ(system->VelocityOverLifetime().velocity.y, -1.0f);
    EXPECT_TRUE(system->ColorOverLifetime().enabled);
    // 200 particles make it very likely that some land near both ends of the range.
    system->Emit(200);
    float lowest = 1.0f;
    float highest = 0.0f;
    for (const engine::Particle& particle : system->Particles()) {
        // Each start colour lies on the line between the two ends.
        EXPECT_NEAR(particle.startColor.r + particle.startColor.a, 1.0f, 1e-5f);
        lowest = std::min(lowest, particle.startColor.r);
        highest = std::max(highest, particle.startColor.r);
    }
    EXPECT_LT(lowest, 0.1f);
    EXPECT_GT(highest, 0.9f);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindAMovingEmitter) {
    auto& trail = SceneObject::Create("trail").AddComponent<ParticleSystem>();
    trail.Main().simulationSpace = engine::ParticleSystemSimulationSpace::World;
    for (ParticleSystem* each : {system, &trail}) {
        each->Stop(engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        each->Main().startSpeed = 0.0f;
        each->Shape().shapeType = engine::ParticleSystemShapeType::Point;
        each->Emit(1);
        // Moved only after the particle was born at the origin, so the two simulation spaces now
        // give different answers.
        each->GetTransform().SetPosition({5, 0, 0});
    }
    // The fixture's particle follows its emitter to x 5, while the world space one stays at 0.
    EXPECT_NEAR(system->WorldPosition(system->Particles().front()).x, 5.0f, 1e-5f);
    EXPECT_NEAR(trail.WorldPosition(trail.Particles().front()).x, 0.0f, 1e-5f);
}

TEST_F(ParticleSystemTest, LiveParticlesCanBeReadAndWrittenAndAreDrawn) {
    auto& renderer = system->GetSceneObject().AddComponent<engine::ParticleSystemRenderer>();
    renderer.SetSharedMaterial(nullptr);
    system->Emit(3);
    // Smaller than the three live particles on purpose: GetParticles fills what fits and returns
    // that number.
    std::vector<engine::Particle> buffer(2);
    EXPECT_EQ(system->GetParticles(buffer), 2);
    buffer[0].position = {0, 0, 7};
    // The buffer replaces the whole live set, so three particles become two.
    system->SetParticles(buffer);
    EXPECT_EQ(system->ParticleCount(), 2);

    auto backend = std::make_shared<engine::NullRenderBackend>();
    engine::RenderSystem::SetBackend(backend);
    SceneObject::Create("camera").AddComponent<engine::Camera>().GetTransform().SetPosition({0, 0, -5});
    // Paused, the particles neither move nor age during the frame, and the position written above
    // can be compared exactly.
    system->Pause();
    RunFrames(1);
    ASSERT_EQ(backend->LastFrame().passes.size(), 1u);
    const auto& drawn = backend->LastFrame().passes.front().particles;
    ASSERT_EQ(drawn.size(), 1u);
    ASSERT_EQ(drawn.front().particles.size(), 2u);
    EXPECT_EQ(drawn.front().particles.front().position, Vector3(0, 0, 7));
}

TEST_F(ParticleSystemTest, EachParticleShowsOneTileOfTheTextureSheetPickedAtBirth) {
    // A case gives sheet data and the grid expected from it. Sizes are brought into range: 0
    // columns become 1 and 1000 become 64.
    struct Case {
        const char* data;
        int columns, rows;
    };
    const Case cases[] = {{R"({"textureSheet": [4, 2]})", 4, 2},
                          {R"({"textureSheet": [0, 3]})", 1, 3},
                          {R"({"textureSheet": [1000, 1]})", 64, 1}};
    for (const Case& c : cases) {
        ParticleSystem& sheet = SceneObject::Create("sheet").AddComponent<ParticleSystem>();
        sheet.Deserialize(engine::Json::parse(c.data));
        ASSERT_TRUE(sheet.TextureSheet().enabled) << c.data;
        EXPECT_EQ(sheet.TextureSheet().columns, c.columns) << c.data;
        EXPECT_EQ(sheet.TextureSheet().rows, c.rows) << c.data;
        // The cap matches the number emitted, so it cannot cut the sample short.
        sheet.Main().maxParticles = 400;
        sheet.Emit(400);
        std::vector<int> shown(static_cast<std::size_t>(c.columns * c.rows), 0);
        for (const engine::Particle& particle : sheet.Particles()) {
            ASSERT_GE(particle.tile, 0);
            ASSERT_LT(particle.tile, c.columns * c.rows);
            ++shown[static_cast<std::size_t>(particle.tile)];
        }
        // 400 particles over 8 tiles average 50 a tile, so an empty one would point to a bad pick.
        // Over 64 tiles the average is about 6, too few to demand that all of them appear.
        if (c.columns * c.rows <= 8) {
            EXPECT_TRUE(std::all_of(shown.begin(), shown.end(), [](int count) { return count > 0; })) << c.data;
        }
    }
    system->Emit(5);
    EXPECT_FALSE(system->TextureSheet().enabled);
    EXPECT_TRUE(std::all_of(system->Particles().begin(), system->Particles().end(),
                            [](const engine::Particle& particle) { return particle.tile == 0; }))
        << "without a sheet the whole texture";
}

} // namespace
