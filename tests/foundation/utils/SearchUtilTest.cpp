/*
 * Checks the searches of SearchUtil by name down a tree and by tag across the scene. The name test
 * builds a tree with the same name at two depths and an inactive branch, then runs the object,
 * transform and component forms over it. The tag test gives two objects one tag but only the
 * second a component, which shows how the single and the collecting form treat an object without
 * it.
 */
#include "foundation/utils/SearchUtil.h"

#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using OstrelLib::Utils::SearchUtil;

namespace {

// Carries no data; the tests only care which object has it.
struct Marker : engine::Component {};

class SearchUtilTest : public testing_support::EngineTest {
protected:
    engine::SceneObject& Child(engine::SceneObject& parent, const std::string& name) {
        engine::SceneObject& child = engine::SceneObject::Create(name);
        child.GetTransform().SetParent(&parent.GetTransform(), false);
        return child;
    }
};

TEST_F(SearchUtilTest, FindRecursiveIsDepthFirstAndSearchesInactiveObjects) {
    // Car -> Body -> {Mesh -> FXCamera, Pivot}, FXCamera (second child), Hidden (inactive) -> Deep
    engine::SceneObject& car = engine::SceneObject::Create("Car");
    engine::SceneObject& body = Child(car, "Body");
    engine::SceneObject& mesh = Child(body, "Mesh");
    engine::SceneObject& grandchild = Child(mesh, "FXCamera");
    Child(body, "Pivot");
    // A direct child of the car, yet the search must return the deeper camera under Mesh, because
    // Body's whole branch is visited before this sibling. A breadth-first search would find this
    // one first.
    engine::SceneObject& second = Child(car, "FXCamera");
    engine::SceneObject& hidden = Child(car, "Hidden");
    engine::SceneObject& deep = Child(hidden, "Deep");
    // Deep keeps its own flag but is now inactive through its parent, and must still be found.
    hidden.SetActive(false);
    grandchild.AddComponent<Marker>();

    engine::Transform* root = &car.GetTransform();
    struct Case {
        const char* name;
        bool caseSens;
        engine::SceneObject* expected;
    };
    // The starting node itself is a candidate, as "car" shows, and an empty name matches nothing.
    const std::vector<Case> cases = {
        {"fxcamera", false, &grandchild},
        {"FXCamera", true, &grandchild},
        {"fxcamera", true, nullptr},
        {"car", false, &car},
        {"DEEP", false, &deep},
        {"Missing", false, nullptr},
        {"", false, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SearchUtil::FindGORecursive(root, c.name, c.caseSens), c.expected) << c.name;
        engine::Transform* node = SearchUtil::FindRecursive(root, c.name, c.caseSens);
        EXPECT_EQ(node ? &node->GetSceneObject() : nullptr, c.expected) << c.name;
    }
    EXPECT_EQ(SearchUtil::FindGORecursive(&second.GetTransform(), "fxcamera", false), &second);
    EXPECT_EQ(SearchUtil::FindRecursive<Marker>(root, "fxcamera", false), grandchild.GetComponent<Marker>());
    // Pivot exists but has no Marker, so the component form gives null just as it does for a name
    // not found.
    EXPECT_EQ(SearchUtil::FindRecursive<Marker>(root, "Pivot", false), nullptr);
    EXPECT_EQ(SearchUtil::FindRecursive(nullptr, "Car", false), nullptr);
    EXPECT_EQ(SearchUtil::FindGORecursive(nullptr, "Car", false), nullptr);
}

TEST_F(SearchUtilTest, FindWithTagGivesTheFirstObjectOrItsComponent) {
    engine::SceneObject& plain = engine::SceneObject::Create("first");
    plain.SetTag("Respawn");
    engine::SceneObject& marked = engine::SceneObject::Create("second");
    marked.SetTag("Respawn");
    Marker& marker = marked.AddComponent<Marker>();

    EXPECT_EQ(SearchUtil::FindWithTag<engine::SceneObject>("Respawn"), &plain);
    // The search stops at the first tagged object and does not go on to the second, which does
    // have a Marker.
    EXPECT_EQ(SearchUtil::FindWithTag<Marker>("Respawn"), nullptr) << "the first object has no marker";
    EXPECT_EQ(SearchUtil::FindWithTag<Marker>(""), nullptr);
    EXPECT_EQ(SearchUtil::FindWithTag<Marker>("Finish"), nullptr);

    EXPECT_EQ(SearchUtil::FindWithTagAll<engine::SceneObject>("Respawn"),
              (std::vector<engine::SceneObject*>{&plain, &marked}));
    // The list keeps one slot for each tagged object, with null where the component is missing, so
    // callers must check the entries before use.
    EXPECT_EQ(SearchUtil::FindWithTagAll<Marker>("Respawn"), (std::vector<Marker*>{nullptr, &marker}));
    EXPECT_TRUE(SearchUtil::FindWithTagAll<Marker>("").empty());
    EXPECT_TRUE(SearchUtil::FindWithTagAll<Marker>("Finish").empty());
}

} // namespace
