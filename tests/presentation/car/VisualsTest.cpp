/*
 * Checks which materials a car's visuals write to: for the player's car, for a plain rival and for
 * a rival marked as duplicated. The three cars come from one catalogue model, so comparing
 * material pointers and revision numbers tells a shared material from a copy. The player's car is
 * built first, because both rivals are then measured against its materials.
 */
#include "presentation/car/Visuals.h"

#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarDB.h"
#include "cars/controller/CarController.h"
#include "cars/race/CarRacer.h"
#include "data/records/VehicleData.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "foundation/constants/ShaderVars.h"
#include "tools/race/GameRaceFixture.h"

#include <gtest/gtest.h>

namespace presentation_test {
namespace {

using Module::Cars::CarController;
using Module::Cars::Visuals;
using Module::Core::ShaderVars;

class VisualsTest : public tools_test::FreshGame<> {
protected:
    // A car of the model in the garage: the player's with its catalogue car, or a rival with a racer record.
    Visuals& Garage(bool player, Module::Core::CarRacer* racer = nullptr) {
        engine::SceneObject& object = engine::Instantiate(*engine::Prefab::Load(model->carTemplate),
                                                          engine::Vector3(0, 0.6f, 0), engine::Quaternion::Identity());
        CarController& car = *object.GetComponent<CarController>();
        car.SetIsPlayer(player);
        car.Data = model;
        car.SetRacerData(racer);
        // The player flag, the model and the racer record are set before this call and before
        // DOCommonSettings, so that both can depend on them.
        car.InitHierarchy(false);
        auto* visuals = dynamic_cast<Visuals*>(car.visuals.get());
        EXPECT_NE(visuals, nullptr);
        visuals->DOCommonSettings(car, true);
        return *visuals;
    }

    Module::Cars::Car* model = Module::Cars::CarDB::GetCar(500001);
};

TEST_F(VisualsTest, ThePlayerAndUnmarkedRivalsWriteTheModelsMaterialsAndADuplicatedRivalItsOwnCopy) {
    ASSERT_NE(model, nullptr);
    model->UnlockFree();
    // Dirt and wetness are saved on a scale of 100 and reach the shader as fractions: 40 becomes
    // 0.4 and 20 becomes 0.2.
    model->Data().dirt = 40;
    model->Data().wetness = 20;
    Visuals& player = Garage(true);
    ASSERT_NE(player.BodyMaterial(), nullptr);
    EXPECT_FLOAT_EQ(player.BodyMaterial()->GetFloat(ShaderVars::_DirtValue()), 0.4f) << "the saved dirt";
    EXPECT_FLOAT_EQ(player.BodyMaterial()->GetFloat(ShaderVars::_Wetness()), 0.2f);

    Module::Core::CarRacer plain;
    plain.car = model;
    Visuals& rival = Garage(false, &plain);
    EXPECT_EQ(rival.BodyMaterial(), player.BodyMaterial()) << "an unmarked rival writes the model's material";
    EXPECT_NE(rival.LightMaterial(), player.LightMaterial()) << "each rival has its own lights";

    Module::Core::CarRacer twin;
    twin.car = model;
    twin.duplicated = true;
    // Taken before the duplicated rival is built, so that a write to the shared material during
    // its setup would show as a different number.
    const std::uint64_t shared = player.BodyMaterial()->GetRevision();
    Visuals& duplicated = Garage(false, &twin);
    ASSERT_NE(duplicated.BodyMaterial(), nullptr);
    EXPECT_NE(duplicated.BodyMaterial(), player.BodyMaterial());
    EXPECT_EQ(player.BodyMaterial()->GetRevision(), shared) << "a duplicated rival's dirt stays on its copy";
    // The test does not fix this value, so it checks a range; the required amount then follows
    // from it, for example 0.3 gives 0.8.
    const float rivalDirt = duplicated.BodyMaterial()->GetFloat(ShaderVars::_DirtValue());
    EXPECT_GE(rivalDirt, 0.1f);
    EXPECT_LE(rivalDirt, 0.5f);
    EXPECT_FLOAT_EQ(duplicated.requiredDirtAmount, rivalDirt + 0.5f);
}

} // namespace
} // namespace presentation_test
