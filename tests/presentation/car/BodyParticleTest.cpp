/*
 * Steers a car's dust plume with hand-made frames of car state and checks the values it writes to
 * its particle system and its pivot. Plume() builds the scene objects and attaches the plume,
 * Racing() gives a basic frame that a test then alters, and Steer() applies that frame with a road
 * surface and a time step. Colour, start speed, sinking, sideways force and the pivot's trail are
 * checked separately. Some values ease over several calls, so a test either takes a new plume or
 * relies on what the previous call left.
 */
#include "presentation/car/BodyParticle.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/GameFrame.h"
#include "race/track/RoadSettings.h"
#include "tools/race/GameRaceFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace presentation_test {
namespace {

using Module::Cars::BodyParticle;
using Module::Cars::CarParticleFrame;

class BodyParticleTest : public tools_test::FreshGame<> {
protected:
    // A plume under a dust pivot at z -2, from a template with a start speed of 4 and both lifetime modules.
    BodyParticle& Plume(bool modules = true) {
        // Each call builds a new pivot and points the shared field at it, so the field belongs to
        // the plume made last.
        engine::SceneObject& pivotObject = engine::SceneObject::Create("{Dust}");
        pivot = &pivotObject.GetTransform();
        pivot->SetLocalPosition({0.0f, 0.3f, -2.0f});
        engine::SceneObject& object = engine::SceneObject::Create("Dust");
        object.GetTransform().SetParent(pivot, false);
        auto& system = object.AddComponent<engine::ParticleSystem>();
        system.Main().startSpeed = 4.0f;
        system.Main().startColor = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
        // The modules are switched before the plume is added and attached, because the plume notes
        // which of them the template has enabled.
        system.ForceOverLifetime().enabled = modules;
        system.VelocityOverLifetime().enabled = modules;
        auto& plume = object.AddComponent<BodyParticle>();
        plume.Attach(pivot);
        return plume;
    }

    static CarParticleFrame Racing(float particleFactor, bool player = true) {
        CarParticleFrame frame;
        // Both factors get the same number. Which of them a rule uses can therefore not be told
        // from a frame made here, unless the test sets one of them itself.
        frame.particleFactor = particleFactor;
        frame.speedFactor = particleFactor;
        frame.player = player;
        return frame;
    }

    engine::Transform* pivot = nullptr;
    Module::Core::RoadSettings dusty = [] {
        Module::Core::RoadSettings settings;
        settings.bodyParticlesEnabled = true;
        settings.bodyParticleColorMin = engine::Color(0.2f, 0.2f, 0.2f, 0.5f);
        settings.bodyParticleColorMax = engine::Color(0.6f, 0.5f, 0.4f, 1.0f);
        return settings;
    }();
    // Left at its defaults, which the fading test uses as a surface without dust.
    Module::Core::RoadSettings clean;
};

TEST_F(BodyParticleTest, ThePlumesStrengthIsCappedAtSixtyTwoPercentAndARivalsAtSeventyPercentOfIt) {
    struct Row {
        std::string name;
        CarParticleFrame frame;
        float alphaMax;
    };
    // The factor stays at 1, so the expected 0.3 shows a lower cap while revving than the usual
    // 0.62.
    CarParticleFrame revving = Racing(1.0f);
    revving.manualRevRunning = true;
    CarParticleFrame backwards = Racing(1.0f);
    backwards.movingBackwards = true;
    CarParticleFrame airborne = Racing(1.0f);
    airborne.onGround = false;
    // The burnout of 0.4 exceeds the factor of 0.1, and the larger of the two sets the strength.
    CarParticleFrame burnout = Racing(0.1f);
    burnout.burnoutFactor = 0.4f;
    const std::vector<Row> rows = {
        {"the player at full factor", Racing(1.0f), 0.62f},
        {"a rival at full factor", Racing(1.0f, false), 0.62f * 0.7f},
        {"the player at 0.3", Racing(0.3f), 0.3f},
        {"revving before the start", revving, 0.3f},
        {"the burnout above the factor", burnout, 0.4f},
        {"rolling backwards", backwards, 0.0f},
        {"in the air", airborne, 0.0f},
    };
    for (const Row& row : rows) {
        // A new plume for each row keeps the colour of the previous row out of the result.
        BodyParticle& plume = Plume();
        plume.Steer(row.frame, dusty, 0.02f);
        const engine::ParticleSystem::MainModule& main = plume.Particle()->Main();
        EXPECT_TRUE(main.startColorRange) << row.name;
        // The surface's upper colour has an alpha of 1, so this alpha equals the strength itself.
        // The lower colour has 0.5 and gives half of it: a rival at full factor gets 0.434 and
        // 0.217.
        EXPECT_NEAR(main.startColorMax.a, row.alphaMax, 1e-5f) << row.name;
        EXPECT_NEAR(main.startColor.a, row.alphaMax * 0.5f, 1e-5f) << row.name;
    }
}

TEST_F(BodyParticleTest, TheColourRangeMovesTowardTheSurfacesColoursByTheStrength) {
    BodyParticle& plume = Plume();
    plume.Steer(Racing(0.5f), dusty, 0.02f);
    const engine::ParticleSystem::MainModule& main = plume.Particle()->Main();
    // The template's white moves half way to the surface's colours: red goes from 1 to 0.6 at the
    // lower end of the range and blue from 1 to 0.7 at the upper end.
    EXPECT_FLOAT_EQ(main.startColor.r, 1.0f + 0.5f * (0.2f - 1.0f));
    EXPECT_FLOAT_EQ(main.startColorMax.b, 1.0f + 0.5f * (0.4f - 1.0f));
    EXPECT_TRUE(plume.Particle()->IsPlaying());
    EXPECT_TRUE(plume.CanPlay());
}

TEST_F(BodyParticleTest, OnASurfaceWithoutDustThePlumeLosesThirteenPercentAFrameAtSixtyFramesASecond) {
    BodyParticle& plume = Plume();
    // The first call on the dusty surface gives the plume an alpha to lose; the second is one
    // frame on the surface without dust.
    plume.Steer(Racing(1.0f), dusty, engine::GameFrame::Seconds());
    const float before = plume.Particle()->Main().startColorMax.a;
    plume.Steer(Racing(1.0f), clean, engine::GameFrame::Seconds());
    const float after = plume.Particle()->Main().startColorMax.a;
    // The loss is eight times the frame's length, so at sixty frames a second it is 8/60, about
    // 0.133. The tolerance in the next check allows for the rounded 0.13.
    EXPECT_NEAR(after / before, 1.0f - 8.0f * engine::GameFrame::Seconds(), 1e-5f);
    EXPECT_NEAR(1.0f - after / before, 0.13f, 0.005f);
    // The plume may no longer play as soon as the surface has no dust, although most of its alpha
    // is still left after one frame.
    EXPECT_FALSE(plume.CanPlay());
}

TEST_F(BodyParticleTest, TheStartSpeedFollowsTheSpeedRevsAndGround) {
    struct Row {
        std::string name;
        CarParticleFrame frame;
        float speed;
    };
    // At a factor of 0.6 the in-circ curve gives 1 - 0.8 = 0.2, and half of the template's speed
    // of 4 times that is 0.4.
    CarParticleFrame revving = Racing(0.6f);
    revving.manualRevRunning = true;
    CarParticleFrame airborne = Racing(1.0f);
    airborne.onGround = false;
    const float t = 0.5f * 0.92f;
    const float u = 0.5f * 0.7f;
    const std::vector<Row> rows = {
        {"the player: out-expo of 0.92 x the speed factor", Racing(0.5f), 4.0f * (1.0f - std::pow(2.0f, -10.0f * t))},
        {"a rival: of 0.7 x the particle factor", Racing(0.5f, false), 4.0f * (1.0f - std::pow(2.0f, -10.0f * u))},
        {"revving: in-circ up to half", revving, -2.0f * (std::sqrt(1.0f - 0.36f) - 1.0f)},
        {"in the air", airborne, 0.0f},
    };
    for (const Row& row : rows) {
        BodyParticle& plume = Plume();
        plume.Steer(row.frame, dusty, 0.02f);
        EXPECT_NEAR(plume.Particle()->Main().startSpeed, row.speed, 1e-4f) << row.name;
    }
}

TEST_F(BodyParticleTest, ItSinksWithTheSkidAndWhileRevvingAndTheForceFollowsTheYaw) {
    BodyParticle& plume = Plume();
    CarParticleFrame frame = Racing(1.0f);
    frame.skidIntensity = 0.5f;
    frame.yawRate = 0.25f;
    frame.inDriftZone = true;
    frame.visualsReversing = true;
    plume.Steer(frame, dusty, 0.1f);
    // A skid of 0.5 sinks the plume at 0.33. While revving, the player's plume sinks at 0.5 and a
    // rival's at 1, with the same skid still in the frame.
    EXPECT_FLOAT_EQ(plume.Particle()->VelocityOverLifetime().velocity.y, -0.33f);
    const engine::Vector3 force = plume.Particle()->ForceOverLifetime().force;
    // 0.15 of the way to 0.25 x 1.2 x 40 x 1, and 0.2 of the way to -180.
    EXPECT_FLOAT_EQ(force.x, 0.15f * 12.0f);
    EXPECT_FLOAT_EQ(force.z, 0.2f * -180.0f);

    frame.manualRevRunning = true;
    plume.Steer(frame, dusty, 0.1f);
    EXPECT_FLOAT_EQ(plume.Particle()->VelocityOverLifetime().velocity.y, -0.5f);
    // Revving clears the sideways force in a single step, although the previous call left 1.8
    // there and the yaw is unchanged.
    EXPECT_FLOAT_EQ(plume.Particle()->ForceOverLifetime().force.x, 0.0f);
    frame.player = false;
    plume.Steer(frame, dusty, 0.1f);
    EXPECT_FLOAT_EQ(plume.Particle()->VelocityOverLifetime().velocity.y, -1.0f);
}

TEST_F(BodyParticleTest, ATemplateWithoutTheModulesIsNotSteeredThere) {
    BodyParticle& plume = Plume(false);
    EXPECT_FALSE(plume.forceModuleEnabled);
    EXPECT_FALSE(plume.velocityModuleEnabled);
    CarParticleFrame frame = Racing(1.0f);
    // A full skid would sink a plume that has the module, so the zero below shows that the
    // disabled module was left alone.
    frame.skidIntensity = 1.0f;
    plume.Steer(frame, dusty, 0.1f);
    EXPECT_FLOAT_EQ(plume.Particle()->VelocityOverLifetime().velocity.y, 0.0f);
}

TEST_F(BodyParticleTest, ThePivotTrailsUpToAMetreBackAndLeansIntoTheSlide) {
    BodyParticle& plume = Plume();
    CarParticleFrame frame = Racing(0.5f);
    frame.slideAmount = 2.0f;
    plume.Steer(frame, dusty, 0.1f);
    const engine::Vector3 position = pivot->LocalPosition();
    // The factor of 0.5 moves the pivot half a metre back from -2 within one call, while the
    // sideways lean has reached 0.15 in this step. The height stays as it was set up.
    EXPECT_FLOAT_EQ(position.z, -2.5f);
    EXPECT_FLOAT_EQ(position.x, 0.15f * 1.0f);
    EXPECT_FLOAT_EQ(position.y, 0.3f);
}

} // namespace
} // namespace presentation_test
