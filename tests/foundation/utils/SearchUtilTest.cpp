#include "foundation/utils/SearchUtil.h"

#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using OstrelLib::Utils::SearchUtil;

namespace {

struct Marker : engine::Component {};

class SearchUtilTest : public testing_support::EngineTest {
protected:
    engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
        engine::GameObject& child = engine::GameObject::Create(name);
        child.GetTransform().SetParent(&parent.GetTransform(), false);
        return child;
    }
};

TEST_F(SearchUtilTest, FindRecursiveIsDepthFirstAndSearchesInactiveObjects) {
    // Car -> Body -> {Mesh -> FXCamera, Pivot}, FXCamera (second child), Hidden (inactive) -> Deep
    engine::GameObject& car = engine::GameObject::Create("Car");
    engine::GameObject& body = Child(car, "Body");
    engine::GameObject& mesh = Child(body, "Mesh");
    engine::GameObject& grandchild = Child(mesh, "FXCamera");
    Child(body, "Pivot");
    engine::GameObject& second = Child(car, "FXCamera");
    engine::GameObject& hidden = Child(car, "Hidden");
    engine::GameObject& deep = Child(hidden, "Deep");
    hidden.SetActive(false);
    grandchild.AddComponent<Marker>();

    engine::Transform* root = &car.GetTransform();
    struct Case {
        const char* name;
        bool caseSens;
        engine::GameObject* expected;
    };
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
        EXPECT_EQ(node ? &node->GetGameObject() : nullptr, c.expected) << c.name;
    }
    EXPECT_EQ(SearchUtil::FindGORecursive(&second.GetTransform(), "fxcamera", false), &second);
    EXPECT_EQ(SearchUtil::FindRecursive<Marker>(root, "fxcamera", false), grandchild.GetComponent<Marker>());
    EXPECT_EQ(SearchUtil::FindRecursive<Marker>(root, "Pivot", false), nullptr);
    EXPECT_EQ(SearchUtil::FindRecursive(nullptr, "Car", false), nullptr);
    EXPECT_EQ(SearchUtil::FindGORecursive(nullptr, "Car", false), nullptr);
}

TEST_F(SearchUtilTest, FindWithTagGivesTheFirstObjectOrItsComponent) {
    engine::GameObject& plain = engine::GameObject::Create("first");
    plain.SetTag("Respawn");
    engine::GameObject& marked = engine::GameObject::Create("second");
    marked.SetTag("Respawn");
    Marker& marker = marked.AddComponent<Marker>();

    EXPECT_EQ(SearchUtil::FindWithTag<engine::GameObject>("Respawn"), &plain);
    EXPECT_EQ(SearchUtil::FindWithTag<Marker>("Respawn"), nullptr) << "the first object has no marker";
    EXPECT_EQ(SearchUtil::FindWithTag<Marker>(""), nullptr);
    EXPECT_EQ(SearchUtil::FindWithTag<Marker>("Finish"), nullptr);

    EXPECT_EQ(SearchUtil::FindWithTagAll<engine::GameObject>("Respawn"),
              (std::vector<engine::GameObject*>{&plain, &marked}));
    EXPECT_EQ(SearchUtil::FindWithTagAll<Marker>("Respawn"), (std::vector<Marker*>{nullptr, &marker}));
    EXPECT_TRUE(SearchUtil::FindWithTagAll<Marker>("").empty());
    EXPECT_TRUE(SearchUtil::FindWithTagAll<Marker>("Finish").empty());
}

} // namespace
