#include "presentation/car/Visuals.h"

#include "cars/controller/CarController.h"
#include "engine/render/Material.h"
#include "foundation/constants/ShaderVars.h"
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
    void TearDown() override {
        race.reset();
        FreshGame::TearDown();
    }

    Visuals& PlayerVisuals() const { return dynamic_cast<Visuals&>(*race->DrivingCar(0)->visuals); }
    float Dirt() const { return PlayerVisuals().BodyMaterial()->GetFloat(ShaderVars::_DirtValue()); }

    std::unique_ptr<Module::Cars::GameRace> race;
};

TEST_F(VisualsRaceTest, TheBodyIsDirtierAfterTheFinishThanAtTheStart) {
    while (race->GamePhase() != Module::Core::Phase::START && race->Time() < 300.0f) {
        race->Step();
    }
    ASSERT_EQ(race->GamePhase(), Module::Core::Phase::START);
    const float start = Dirt();
    ASSERT_TRUE(race->RunToFinish());
    EXPECT_GT(Dirt(), start + 0.2f) << "the dirt blends toward its target over the route";
    EXPECT_NEAR(Dirt(), PlayerVisuals().requiredDirtAmount, 0.05f);
    EXPECT_FALSE(PlayerVisuals().TireParticles().empty());
    EXPECT_EQ(PlayerVisuals().BodyParticles().size(), 1u);
}

} // namespace
} // namespace presentation_test
