/*
 * Checks how TireParticle turns a car frame, a wheel frame and the road's settings into emission
 * rate, force, colour and permission to play. A spray is attached to one ground, which records the
 * template's rate and silences the emission; each Steer call then sets the live values for that
 * frame. Play and SetPaused act on what the last Steer decided, so Steer has to come before them.
 */
#include "presentation/car/TireParticle.h"

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "race/track/RoadSettings.h"
#include "tools/race/GameRaceFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace presentation_test {
namespace {

using Module::Cars::CarParticleFrame;
using Module::Cars::TireParticle;
using Module::Cars::WheelParticleFrame;

class TireParticleTest : public tools_test::FreshGame<> {
protected:
    // A spray made for the ground from a template emitting 100 a second with a force module.
    TireParticle& Spray(RoadTag ground, bool skidBased = false) {
        // The particle system gets its rate and force module before the TireParticle is added and
        // attached, because by the end of this helper the rate has been remembered and the live
        // one set to 0. A rate set later would not be the template's.
        engine::SceneObject& object = engine::SceneObject::Create("Spray");
        auto& system = object.AddComponent<engine::ParticleSystem>();
        system.Emission().rateOverTime = 100.0f;
        system.ForceOverLifetime().enabled = true;
        auto& spray = object.AddComponent<TireParticle>();
        spray.skidBased = skidBased;
        spray.Attach(ground);
        return spray;
    }

    // This is the live rate of the particle system; the spray's own Rate() gives the remembered
    // template rate, which stays 100 while this one changes.
    static float Rate(const TireParticle& spray) { return spray.Particle()->Emission().rateOverTime; }

    // The intensity of 0.5 enters the racing rates below, and the colour's alpha of 0.5 is the
    // base for the opacity test.
    Module::Core::RoadSettings road = [] {
        Module::Core::RoadSettings settings;
        settings.tireParticleColor = engine::Color(0.6f, 0.5f, 0.4f, 0.5f);
        settings.tireParticleIntensity = 0.5f;
        return settings;
    }();
};

TEST_F(TireParticleTest, TheTemplatesRateIsReadAndItsEmissionStartsAtZero) {
    TireParticle& spray = Spray(RoadTag::Road);
    EXPECT_FLOAT_EQ(spray.Rate(), 100.0f);
    EXPECT_FLOAT_EQ(Rate(spray), 0.0f);
}

TEST_F(TireParticleTest, ItEmitsOnlyOnItsGroundsForwardsAndWhenSkidBasedWhileSkidding) {
    struct Row {
        std::string name;
        bool skidBased;
        RoadTag road;
        bool skidding;
        bool movingBackwards;
        float particleFactor;
        float rate;
    };
    // Racing: 100 x 0.7 x the surface's intensity 0.5 x the particle factor.
    const std::vector<Row> rows = {
        {"its own ground", false, RoadTag::Road, false, false, 1.0f, 35.0f},
        {"a surface sharing its template", false, RoadTag::Road2, false, false, 1.0f, 35.0f},
        {"another ground", false, RoadTag::Offroad, false, false, 1.0f, 0.0f},
        {"in the air", false, RoadTag::Air, false, false, 1.0f, 0.0f},
        {"rolling backwards", false, RoadTag::Road, false, true, 1.0f, 0.0f},
        {"the particle factor at 0", false, RoadTag::Road, false, false, 0.0f, 0.0f},
        {"half the particle factor", false, RoadTag::Road, false, false, 0.5f, 17.5f},
        {"a factor above 1 counts as 1", false, RoadTag::Road, false, false, 3.0f, 35.0f},
        {"skid-based, not skidding", true, RoadTag::Road, false, false, 1.0f, 0.0f},
        {"skid-based, skidding", true, RoadTag::Road, true, false, 1.0f, 35.0f},
    };
    for (const Row& row : rows) {
        // A new spray per row keeps one row's rate and force out of the next.
        TireParticle& spray = Spray(RoadTag::Road, row.skidBased);
        // This stands in for a second road tag that uses the same template, so the spray has to
        // accept a set of grounds and not just the one it was attached to.
        spray.validGrounds.insert(RoadTag::Road2);
        CarParticleFrame frame;
        frame.movingBackwards = row.movingBackwards;
        frame.particleFactor = row.particleFactor;
        spray.Steer(frame, {row.road, row.skidding, 0.0f}, road, 0.02f);
        // The first row gives 100 x 0.7 x 0.5 x 1 = 35, and half the factor gives 17.5. A factor
        // of 3 is cut to 1, so the result stays 35 instead of 105.
        EXPECT_NEAR(Rate(spray), row.rate, 1e-4f) << row.name;
        // A particle factor of 0 silences the emission but does not forbid playing. Ground,
        // direction and skidding decide CanPlay, so that row expects true although its rate is 0.
        EXPECT_EQ(spray.CanPlay(), row.rate > 0.0f || row.particleFactor == 0.0f) << row.name;
    }
}

TEST_F(TireParticleTest, BeforeTheStartAFifthOfTheRateAndTheDownwardForce) {
    TireParticle& spray = Spray(RoadTag::Road);
    CarParticleFrame frame;
    frame.manualRevRunning = true;
    frame.particleFactor = 0.5f;
    spray.Steer(frame, {RoadTag::Road, false, 0.0f}, road, 0.02f);
    // The result is 10. The surface's intensity of 0.5 plays no part before the start; with it the
    // rate would be 5.
    EXPECT_FLOAT_EQ(Rate(spray), 100.0f * 0.2f * 0.5f);
    const engine::Vector3 force = spray.Particle()->ForceOverLifetime().force;
    EXPECT_FLOAT_EQ(force.x, 0.0f);
    EXPECT_FLOAT_EQ(force.y, -15.0f);
    EXPECT_FLOAT_EQ(force.z, 0.0f);
}

TEST_F(TireParticleTest, TheForceEasesTowardTheYawAndTheReverseInput) {
    TireParticle& spray = Spray(RoadTag::Road);
    CarParticleFrame frame;
    frame.yawRate = 0.5f;
    frame.reverseInput = true;
    spray.Steer(frame, {RoadTag::Road, false, 0.0f}, road, 0.1f);
    // k = clamp01(3 x 0.1) = 0.3 of the way from 0 to 40 x 0.5 and to -180.
    const engine::Vector3 force = spray.Particle()->ForceOverLifetime().force;
    // The sideways target is 40 x 0.5 = 20, and 0.3 of it is 6; 0.3 of -180 is -54. The vertical
    // part stays 0 because the manual rev is not running.
    EXPECT_FLOAT_EQ(force.x, 6.0f);
    EXPECT_FLOAT_EQ(force.z, -54.0f);
    EXPECT_FLOAT_EQ(force.y, 0.0f);
}

TEST_F(TireParticleTest, TheSurfacesColourTurnsUpToTwoPercentMoreOpaqueWhileSkidding) {
    TireParticle& spray = Spray(RoadTag::Road);
    CarParticleFrame frame;
    frame.particleFactor = 1.0f;
    // The wheel's last value of 0.5 earns half of the two percent, so the alpha goes from 0.5 to
    // 0.5 x 1.01 = 0.505 while the red channel stays as the road gives it.
    spray.Steer(frame, {RoadTag::Road, true, 0.5f}, road, 0.02f);
    const engine::Color color = spray.Particle()->Main().startColor;
    EXPECT_FLOAT_EQ(color.r, 0.6f);
    EXPECT_FLOAT_EQ(color.a, 0.505f);
}

TEST_F(TireParticleTest, PlayStartsAStoppedSprayOnlyWhereItMayPlay) {
    TireParticle& spray = Spray(RoadTag::Road);
    // The system is stopped and cleared first, so that playing later can come only from the
    // spray's own calls.
    spray.Particle()->Stop(engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    CarParticleFrame frame;
    // Steering over a foreign ground withdraws the permission that Play consults, so the call
    // after it has no effect.
    spray.Steer(frame, {RoadTag::Offroad, false, 0.0f}, road, 0.02f);
    spray.Play();
    EXPECT_TRUE(spray.Particle()->IsStopped()) << "a surface outside its grounds";
    spray.Steer(frame, {RoadTag::Road, false, 0.0f}, road, 0.02f);
    // Unpausing goes through the same permission, which the Steer over Road has just granted, and
    // starts the stopped system without a call to Play.
    spray.SetPaused(false);
    EXPECT_TRUE(spray.Particle()->IsPlaying());
    spray.SetPaused(true);
    EXPECT_FALSE(spray.Particle()->IsEmitting());
}

} // namespace
} // namespace presentation_test
