/*
 * Starts drive sessions on race tracks, on open ground, with a broken car template and with levels
 * outside the catalogue. The tests check that a valid setup puts its cars on the ground, and that
 * a bad one makes Start return false with an error that names the cause.
 */
#include "tools/drive/TestRoadTest.h"

#include "engine/resources/Content.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using cars_test::TestRoadTest;

TEST_F(TestRoadTest, ARaceTrackWithoutASpawnNameStartsTheCarsOnItsGrid) {
    struct Case {
        const char* track;
        int cars;
    };
    // A circuit's grid holds several cars; a stage starts one.
    for (const Case& c : {Case{"OstenRing", 2}, Case{"QuillbeckRallycross", 2}, Case{"VellmarRidge", 1}}) {
        Module::Cars::DriveSetup setup;
        setup.scene = c.track;
        setup.cars = c.cars;
        std::string error;
        ASSERT_TRUE(session.Start(setup, error)) << c.track << ": " << error;
        session.RunFrames(60);
        for (int car = 0; car < c.cars; ++car) {
            EXPECT_EQ(session.State(car).groundedWheels, 4) << c.track << ": car " << car << " stands on the road";
        }
    }
    // The second car needs a spawn point of its own, which this stage does not have, so Start must
    // refuse the setup instead of starting one car fewer.
    Module::Cars::DriveSetup crowded;
    crowded.scene = "VellmarRidge";
    crowded.cars = 2;
    std::string error;
    EXPECT_FALSE(session.Start(crowded, error));
    EXPECT_NE(error.find("no spawn point 'Spawnpoint_1'"), std::string::npos) << error;
}

TEST_F(TestRoadTest, ACarDrivenOffTheTestCircuitsRoadStaysOnTheGround) {
    Module::Cars::DriveSetup setup;
    setup.scene = "TestCircuit";
    std::string error;
    // Hard right off the grid and on across the open ground.
    ASSERT_TRUE(Module::Cars::DriveScript::Parse("0 0.6 0 1\n", setup.script, error)) << error;
    ASSERT_TRUE(session.Start(setup, error)) << error;
    bool onTheGround = false;
    for (int second = 0; second < 12; ++second) {
        Run(1.0f);
        EXPECT_GT(State().position.y, -1.0f) << "after " << second + 1 << " s";
        // One second's reading off the road with four wheels down is enough, since bumps may lift
        // a wheel at other readings. The height is checked at each of them.
        onTheGround |= State().road == RoadTag::Offroad && State().groundedWheels == 4;
    }
    EXPECT_TRUE(onTheGround) << "off the road, on the ground around it";
}

TEST_F(TestRoadTest, ACarTemplateWithoutACarControllerIsAClearError) {
    const std::filesystem::path real = engine::Content::Root();
    testing_support::TempFolder content;
    std::filesystem::create_directories(content.Path() / "scenes");
    std::filesystem::create_directories(content.Path() / "prefabs");
    std::filesystem::copy_file(real / "project.json", content.Path() / "project.json");
    std::filesystem::copy_file(real / "scenes" / "TestGround.json", content.Path() / "scenes" / "TestGround.json");
    // The template has a rigid body but no controller. The stream is a temporary, so the file is
    // closed and complete at the end of this statement, before Start reads the content folder.
    std::ofstream(content.Path() / "prefabs" / "prefab_Car_Template.json")
        << R"({"name": "prefab_Car_Template", "components": [{"type": "RigidBody", "mass": 1200}]})";
    engine::Content::SetRoot(content.Path());
    Module::Cars::DriveSetup setup;
    setup.scene = "TestGround";
    std::string error;

    const bool started = session.Start(setup, error);
    // The content root is shared by the whole process, so it is put back before any check and
    // before the temporary folder goes away.
    engine::Content::SetRoot(real);

    EXPECT_FALSE(started);
    EXPECT_NE(error.find("'prefab_Car_Template' has no car controller"), std::string::npos) << error;
    EXPECT_EQ(session.CarCount(), 0);
}

TEST_F(TestRoadTest, ALevelBeyondTheCataloguesIsRefused) {
    Module::Cars::DriveSetup setup;
    setup.carId = ClassicCar;
    std::string error;
    // The first level too high, one below zero, and the largest int, for which a check that adds
    // one to the level would overflow.
    for (const int level : {4, -1, 2147483647}) {
        setup.level = level;
        EXPECT_FALSE(session.Start(setup, error)) << level;
        EXPECT_NE(error.find("beyond the catalogue's levels 0 to 3"), std::string::npos) << error;
    }
    // The same session still starts with the highest valid level after three refusals.
    setup.level = 3;
    EXPECT_TRUE(session.Start(setup, error)) << error;
}

} // namespace
