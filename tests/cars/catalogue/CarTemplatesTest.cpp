#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarDB.h"
#include "cars/controller/CarController.h"
#include "cars/controller/CarTest.h"
#include "data/records/CarGroup.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using CarTemplatesTest = cars_test::CarTest;

TEST_F(CarTemplatesTest, EveryCatalogueCarsTemplateBuildsACarUnderItsOwnName) {
    int cars = 0;
    for (int group = 0; group < Module::Cars::CarGroupCount; ++group) {
        const Module::Cars::CarDB::CarList* list =
            Module::Cars::CarDB::GetCarsByGroup(static_cast<Module::Cars::CarGroup>(group));
        ASSERT_NE(list, nullptr) << "group " << group;
        for (const auto& car : *list) {
            ++cars;
            SCOPED_TRACE(testing::Message() << car->model << " (" << car->id << ")");
            const engine::Prefab* prefab = engine::Prefab::Load(car->carTemplate);
            ASSERT_NE(prefab, nullptr) << car->carTemplate;
            testing_support::LogCapture log;
            engine::SceneObject& made =
                engine::Instantiate(*prefab, engine::Vector3(0, 0.6f, 0), engine::Quaternion::Identity());
            EXPECT_EQ(made.Name(), car->carTemplate);
            EXPECT_NE(made.GetComponent<Module::Cars::CarController>(), nullptr);
            EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;
            engine::DestroyNow(&made);
        }
    }
    EXPECT_GT(cars, 0);
}

} // namespace
