/*
 * Builds small prefabs and object trees in a test engine and checks how HierarchyUtil copies a
 * prefab under a parent, hides children and reports whether something is active. Templates are
 * made from JSON and handed to Resources, which lets one prefab refer to another by name. The
 * creation tests then compare the copy's local and world transform with numbers worked out from
 * the parent's position and scale. The activity test changes one tree step by step, so each of its
 * checks depends on the state left by the steps before it.
 */
#include "foundation/utils/HierarchyUtil.h"
#include "engine/core/Json.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using engine::Vector3;
using OstrelLib::Utils::HierarchyUtil;

namespace {

// Counts its OnCreate calls, so a test can tell that a component was created exactly once.
struct Panel : engine::Component {
    int created = 0;
    void OnCreate() override { ++created; }
};

class HierarchyUtilTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The prefab data below names the component type by this text, so the two must stay the
        // same.
        engine::ComponentRegistry::Register<Panel>("HierarchyUtilTest.Panel");
    }

    // Resources takes over ownership of the prefab, and the returned reference points into what it
    // holds. The name is also the key under which other prefab data, such as that of "Nested",
    // finds this one.
    static engine::Prefab& Template(const std::string& name, engine::Json data) {
        auto prefab = std::make_unique<engine::Prefab>();
        prefab->Deserialize(data);
        return *engine::Resources::Adopt(name, std::move(prefab));
    }

    static engine::SceneObject& Parent(const Vector3& position, const Vector3& scale) {
        engine::SceneObject& parent = engine::SceneObject::Create("Parent");
        parent.GetTransform().SetLocalPosition(position);
        parent.GetTransform().SetLocalScale(scale);
        return parent;
    }
};

TEST_F(HierarchyUtilTest, CreatePlacesTheCopyInLocalOrWorldSpace) {
    const engine::Prefab& menu = Template("Menu", {{"name", "Menu"}, {"position", {1, 2, 3}}, {"scale", {2, 2, 2}}});
    engine::SceneObject& parent = Parent({10, 0, 0}, {2, 2, 2});

    // With false the template's values become local ones unchanged, so under this parent the copy
    // stands at world (12, 4, 6): 10 + 2 * 1, 2 * 2 and 2 * 3.
    engine::SceneObject& local = HierarchyUtil::Create(menu, &parent.GetTransform(), false);
    EXPECT_EQ(local.GetTransform().Parent(), &parent.GetTransform());
    EXPECT_EQ(local.GetTransform().LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(local.GetTransform().LocalScale(), Vector3(2, 2, 2));

    // With true the template's values are world ones. To keep a world scale of 2 under a parent
    // scaled by 2, the local scale has to become 1.
    engine::SceneObject& world = HierarchyUtil::Create(menu, &parent.GetTransform(), true);
    EXPECT_EQ(world.GetTransform().Position(), Vector3(1, 2, 3));
    EXPECT_EQ(world.GetTransform().LocalScale(), Vector3(1, 1, 1)) << "the world scale is kept";

    engine::SceneObject& root = HierarchyUtil::Create(menu, nullptr, false);
    EXPECT_EQ(root.GetTransform().Parent(), nullptr);
}

// Unlike the plain Create, the component form keeps the template's scale as the local scale even
// in world space: 0.5 stays 0.5 under a parent scaled by 4 and does not become 0.125.
TEST_F(HierarchyUtilTest, CreateOfAComponentKeepsTheTemplatesScaleAndFindsOrAddsIt) {
    const engine::Prefab& withPanel =
        Template("WithPanel", {{"name", "WithPanel"},
                               {"scale", {0.5, 0.5, 0.5}},
                               {"components", engine::Json::array({{{"type", "HierarchyUtilTest.Panel"}}})}});
    // Has neither a scale nor a Panel, so the copy must get scale 1 and a newly added Panel.
    const engine::Prefab& bare = Template("Bare", {{"name", "Bare"}, {"position", {4, 0, 0}}});
    // Takes both its scale and its Panel from "WithPanel", so the scale must be looked up through
    // the referenced prefab and not just in this data.
    const engine::Prefab& nested = Template("Nested", {{"prefab", "WithPanel"}, {"name", "Nested"}});
    engine::SceneObject& parent = Parent({0, 0, 0}, {4, 4, 4});

    struct Case {
        const engine::Prefab* prefab;
        bool inWorldSpace;
        Vector3 scale;
    };
    const std::vector<Case> cases = {
        {&withPanel, false, {0.5f, 0.5f, 0.5f}},
        {&withPanel, true, {0.5f, 0.5f, 0.5f}},
        {&bare, true, {1, 1, 1}},
        {&nested, true, {0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        Panel& panel = HierarchyUtil::Create<Panel>(*c.prefab, &parent.GetTransform(), c.inWorldSpace);
        EXPECT_EQ(panel.GetTransform().LocalScale(), c.scale) << c.prefab->Data().dump();
        EXPECT_EQ(panel.GetSceneObject().GetComponents<Panel>().size(), 1u) << "found, or added once";
        EXPECT_EQ(panel.created, 1);
    }
    // The position still follows the world rule: x stays 4 in the world, which is local x 1 under
    // the parent's scale of 4.
    Panel& moved = HierarchyUtil::Create<Panel>(bare, &parent.GetTransform(), true);
    EXPECT_EQ(moved.GetTransform().Position(), Vector3(4, 0, 0));
}

TEST_F(HierarchyUtilTest, HideChildrenAndActivity) {
    // Root -> {A -> {A1, A2 (inactive)}, B}
    engine::SceneObject& root = engine::SceneObject::Create("Root");
    auto child = [](engine::SceneObject& parent, const char* name) -> engine::SceneObject& {
        engine::SceneObject& made = engine::SceneObject::Create(name);
        made.GetTransform().SetParent(&parent.GetTransform(), false);
        return made;
    };
    engine::SceneObject& a = child(root, "A");
    engine::SceneObject& a1 = child(a, "A1");
    engine::SceneObject& a2 = child(a, "A2");
    engine::SceneObject& b = child(root, "B");
    a2.SetActive(false);

    HierarchyUtil::HideChildren(&root.GetTransform(), false);
    EXPECT_TRUE(root.ActiveSelf());
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_FALSE(b.ActiveSelf());
    EXPECT_TRUE(a1.ActiveSelf()) << "only the direct children";

    // A1 was never switched off and A2 still is, so only A and B need switching on before the
    // recursive call.
    a.SetActive(true);
    b.SetActive(true);
    HierarchyUtil::HideChildren(&root.GetTransform(), true);
    for (engine::SceneObject* object : {&a, &a1, &a2, &b}) {
        EXPECT_FALSE(object->ActiveSelf()) << object->Name();
    }
    EXPECT_TRUE(root.ActiveSelf());
    // A null transform must be accepted and do nothing.
    HierarchyUtil::HideChildren(nullptr, true);

    Panel& panel = root.AddComponent<Panel>();
    EXPECT_TRUE(HierarchyUtil::GetActive(&panel));
    EXPECT_TRUE(HierarchyUtil::GetActive(&root));
    panel.SetEnabled(false);
    EXPECT_FALSE(HierarchyUtil::GetActive(&panel));
    panel.SetEnabled(true);
    // The recursive call left A1 switched off itself, so turning on A alone is not enough to make
    // a component on A1 active.
    a.SetActive(true);
    Panel& below = a1.AddComponent<Panel>();
    EXPECT_FALSE(HierarchyUtil::GetActive(&below)) << "its object is inactive";
    a1.SetActive(true);
    EXPECT_TRUE(HierarchyUtil::GetActive(&below));
    // A1's own flag stays on here; it is the inactive root above it that must make GetActive
    // return false.
    root.SetActive(false);
    EXPECT_FALSE(HierarchyUtil::GetActive(&a1)) << "inactive in the hierarchy";
    // The casts choose the overload, since a bare nullptr would fit both the component and the
    // object form.
    EXPECT_FALSE(HierarchyUtil::GetActive(static_cast<engine::Component*>(nullptr)));
    EXPECT_FALSE(HierarchyUtil::GetActive(static_cast<engine::SceneObject*>(nullptr)));
}

} // namespace
