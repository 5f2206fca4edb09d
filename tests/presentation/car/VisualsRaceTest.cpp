/*
 * Runs a whole race through GameRace and checks the player's visuals as the real game flow drives
 * them. Both tests step the race to the START phase first; one then runs to the finish and
 * compares the body's dirt, the other holds the throttle and counts living spray particles.
 */
#include "presentation/car/Visuals.h"

#include "cars/controller/CarController.h"
#include "cars/modules/Inputs.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/GameFrame.h"
#include "foundation/constants/ShaderVars.h"
#include "presentation/car/TireParticle.h"
#include "race/flow/GameManager.h"
#include "tools/GameRace.h"
#include "tools/race/GameRaceFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace presentation_test {
namespace {

using Module::Cars::Visuals;
using Module::Core::ShaderVars;

// The free race on the sunny gravel stage, as the race command runs it.
class VisualsRaceTest : public tools_test::FreshGame<> {
protected:
    void SetUp() override {
        FreshGame::SetUp();
        race = std::make_unique<Module::Cars::GameRace>();
        std::string error;
        ASSERT_TRUE(race->Start({}, error)) << error;
    }
    // The race is released before the base fixture tears the game down, since it runs inside that
    // game.
    void TearDown() override {
        race.reset();
        FreshGame::TearDown();
    }

    Visuals& PlayerVisuals() const { return dynamic_cast<Visuals&>(*race->DrivingCar(0)->visuals); }
    float Dirt() const { return PlayerVisuals().BodyMaterial()->GetFloat(ShaderVars::_DirtValue()); }

    std::unique_ptr<Module::Cars::GameRace> race;
};

TEST_F(VisualsRaceTest, TheBodyIsDirtierAfterTheFinishThanAtTheStart) {
    // The limit of 300 race seconds keeps a race that never reaches START from looping forever;
    // the assertion after the loop then reports it.
    while (race->GamePhase() != Module::Core::Phase::START && race->Time() < 300.0f) {
        race->Step();
    }
    ASSERT_EQ(race->GamePhase(), Module::Core::Phase::START);
    const float start = Dirt();
    ASSERT_TRUE(race->RunToFinish());
    EXPECT_GT(Dirt(), start + 0.2f) << "the dirt blends toward its target over the route";
    // By the finish the blend has nearly arrived, so the dirt lies within 0.05 of its target.
    EXPECT_NEAR(Dirt(), PlayerVisuals().requiredDirtAmount, 0.05f);
    EXPECT_FALSE(PlayerVisuals().TireParticles().empty());
    EXPECT_EQ(PlayerVisuals().BodyParticles().size(), 1u);
}

// The particles alive in the effects.
template <typename Effects> int Alive(const Effects& effects) {
    int alive = 0;
    for (const auto& effect : effects) {
        const engine::ParticleSystem* system = effect ? effect->Particle() : nullptr;
        alive += system != nullptr ? system->ParticleCount() : 0;
    }
    return alive;
}

TEST_F(VisualsRaceTest, TheStartsSprayWaitsForThePlayersThrottleWhichTheAutopilotNeverPresses) {
    while (race->GamePhase() != Module::Core::Phase::START && race->Time() < 300.0f) {
        race->Step();
    }
    ASSERT_EQ(race->GamePhase(), Module::Core::Phase::START);
    Module::Cars::CarController& player = *race->DrivingCar(0);
    // The start's ramp counts only the raw throttle: the autopilot alone leaves it at 0, the player's pedal held
    // down beside it builds the factor up.
    for (const bool throttle : {false, true}) {
        player.inputs->accelRaw = throttle ? 1.0f : 0.0f;
        for (int frame = 0; frame < engine::GameFrame::In(4.0f); ++frame) {
            race->Step();
        }
        EXPECT_EQ(player.ParticleFactor > 0.0f, throttle) << throttle;
        EXPECT_EQ(Alive(PlayerVisuals().TireParticles()) > 0, throttle) << "gravel spray, " << throttle;
    }
}

} // namespace
} // namespace presentation_test
