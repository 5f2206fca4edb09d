/*
 * Walks the car catalogue group by group and checks each car's prefab twice over. The first test
 * instantiates the prefab and expects a silent build, the template's own name and a CarController
 * on the root, destroying the car before the next is made. The second builds nothing: it compares
 * the prefab's Json with the shared template's, node by node through FindNode, then loads the body
 * mesh the prefab names. Together they hold a car to the shared physics while its looks stay its
 * own.
 */
#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarDB.h"
#include "cars/controller/CarController.h"
#include "cars/controller/CarTest.h"
#include "data/records/CarGroup.h"
#include "engine/core/Json.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/resources/Resources.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using CarTemplatesTest = cars_test::CarTest;

TEST_F(CarTemplatesTest, EveryCatalogueCarsTemplateBuildsACarUnderItsOwnName) {
    int cars = 0;
    for (int group = 0; group < Module::Cars::CarGroupCount; ++group) {
        const Module::Cars::CarDB::CarList* list =
            Module::Cars::CarDB::GetCarsByGroup(static_cast<Module::Cars::CarGroup>(group));
        // An assertion that stops the test, since the loop below dereferences the list.
        ASSERT_NE(list, nullptr) << "group " << group;
        for (const auto& car : *list) {
            ++cars;
            SCOPED_TRACE(testing::Message() << car->model << " (" << car->id << ")");
            const engine::Prefab* prefab = engine::Prefab::Load(car->carTemplate);
            ASSERT_NE(prefab, nullptr) << car->carTemplate;
            // Made after the prefab is loaded, so it is the building of the car that has to be
            // silent, not the load.
            testing_support::LogCapture log;
            engine::SceneObject& made =
                engine::Instantiate(*prefab, engine::Vector3(0, 0.6f, 0), engine::Quaternion::Identity());
            EXPECT_EQ(made.Name(), car->carTemplate);
            EXPECT_NE(made.GetComponent<Module::Cars::CarController>(), nullptr);
            // The message is streamed when the check fails, so front() is not reached on an empty
            // log.
            EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;
            // Every car is built at the same spot, so this one goes at once rather than sharing it
            // with the next.
            engine::DestroyNow(&made);
        }
    }
    // Without this, a catalogue of empty groups would pass with nothing checked.
    EXPECT_GT(cars, 0);
}

// The named node anywhere below the data, or null.
const engine::Json* FindNode(const engine::Json& node, const std::string& name) {
    // Depth first, with the node tested before its children, so the first match in document order
    // wins when a name occurs twice.
    if (engine::JsonValue<std::string>(node, "name", "") == name) {
        return &node;
    }
    // A node with no children, or with a children entry that is not an array, ends the search on
    // its branch.
    if (auto children = node.find("children"); children != node.end() && children->is_array()) {
        for (const engine::Json& child : *children) {
            if (const engine::Json* found = FindNode(child, name)) {
                return found;
            }
        }
    }
    return nullptr;
}

TEST_F(CarTemplatesTest, EveryCarsOwnModelDrivesOnTheSharedTemplatesPhysicsAndLength) {
    const engine::Prefab* shared = engine::Prefab::Load("prefab_Car_Template");
    ASSERT_NE(shared, nullptr);
    const engine::Mesh* sharedBody = engine::Resources::Load<engine::Mesh>("mesh_CarTemplate_Body");
    ASSERT_NE(sharedBody, nullptr);
    std::set<std::string> bodies;
    for (int group = 0; group < Module::Cars::CarGroupCount; ++group) {
        for (const auto& car : *Module::Cars::CarDB::GetCarsByGroup(static_cast<Module::Cars::CarGroup>(group))) {
            SCOPED_TRACE(car->carTemplate);
            const engine::Prefab* prefab = engine::Prefab::Load(car->carTemplate);
            ASSERT_NE(prefab, nullptr);
            EXPECT_EQ(prefab->Data().at("components"), shared->Data().at("components"));
            for (const char* part : {"{COM}", "{Collider}", "WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
                const engine::Json* own = FindNode(prefab->Data(), part);
                ASSERT_NE(own, nullptr) << part;
                // The comparison takes in the whole node with everything below it, so a moved
                // wheel or an extra child fails as well.
                EXPECT_EQ(*own, *FindNode(shared->Data(), part)) << part;
            }
            const engine::Json* body = FindNode(prefab->Data(), "{BodyMesh}");
            ASSERT_NE(body, nullptr);
            const std::string meshName = body->at("components").at(0).at("mesh").get<std::string>();
            const engine::Mesh* mesh = engine::Resources::Load<engine::Mesh>(meshName);
            ASSERT_NE(mesh, nullptr) << meshName;
            // The insert reports false when an earlier car already brought this mesh name.
            EXPECT_TRUE(bodies.insert(meshName).second) << "a model of its own";
            EXPECT_EQ(mesh->Colors().size(), mesh->Vertices().size());
            EXPECT_EQ(mesh->Uv().size(), mesh->Vertices().size()) << "the livery is laid on it";
            // The race reads the car's nose from the body's length.
            EXPECT_FLOAT_EQ(mesh->GetBounds().extents.z, sharedBody->GetBounds().extents.z);
        }
    }
    // When the uniqueness check above holds throughout, 28 names also means 28 cars, so adding a
    // car to the catalogue means changing this number.
    EXPECT_EQ(bodies.size(), 28u);
}

} // namespace
