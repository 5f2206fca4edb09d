/*
 * Pins the life of scene objects and their components: when hooks run, how activity passes down
 * the hierarchy, when destruction takes effect, what searches find, and what reparenting or a
 * scene unload preserves. Hook order is read from one shared list of strings that a recording
 * component appends to and the fixture clears before each test. RunFrames moves the engine on
 * wherever work is held back to a frame, such as start hooks and destruction.
 */
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "support/EngineTest.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::SceneObject;

// Shared by all recorders in the file, so the order of entries is the order of the hooks across
// components.
std::vector<std::string> events;

class Recorder : public engine::Component {
public:
    // Goes in front of each entry. OnCreate can already run inside AddComponent, so a label set on
    // the returned reference comes too late for the first entries.
    std::string label = "r";

protected:
    void OnCreate() override { events.push_back(label + ".create"); }
    void OnEnable() override { events.push_back(label + ".enable"); }
    void OnStart() override { events.push_back(label + ".start"); }
    void OnDisable() override { events.push_back(label + ".disable"); }
    void OnDestroy() override { events.push_back(label + ".destroy"); }
};

class Marker : public engine::Component {};

class ObjectLifecycleTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Cleared after the base set-up, so each test starts from an empty list whatever ran
        // before.
        events.clear();
    }
    using Events = std::vector<std::string>;
};

TEST_F(ObjectLifecycleTest, HooksRunInOrderOverAComponentsLife) {
    SceneObject& object = SceneObject::Create("car");
    auto& recorder = object.AddComponent<Recorder>();
    // Both hooks have run by the time AddComponent returns on an active object; only start waits
    // for a frame.
    EXPECT_EQ(events, (Events{"r.create", "r.enable"}));
    RunFrames(1);
    EXPECT_EQ(events, (Events{"r.create", "r.enable", "r.start"}));
    RunFrames(1); // start runs once
    EXPECT_EQ(events.size(), 3u);

    // The reference turns false once its target is destroyed, which lets the test look at the
    // component's fate without touching freed memory.
    engine::Ref<Recorder> ref = &recorder;
    engine::Destroy(&object);
    EXPECT_TRUE(ref); // destruction waits for the end of the frame
    EXPECT_EQ(events.size(), 3u);
    RunFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(events, (Events{"r.create", "r.enable", "r.start", "r.disable", "r.destroy"}));
}

TEST_F(ObjectLifecycleTest, InactiveObjectsDeferHooksUntilActivated) {
    SceneObject& parent = SceneObject::Create("parent");
    SceneObject& child = SceneObject::Create("child");
    child.GetTransform().SetParent(&parent.GetTransform());
    parent.SetActive(false);
    auto& recorder = child.AddComponent<Recorder>();
    // The parent is inactive, so not even create has run yet. Disabling the component now
    // separates the two conditions: activation alone brings create, and enable needs the
    // component's own switch as well.
    recorder.SetEnabled(false);
    EXPECT_TRUE(events.empty());

    parent.SetActive(true); // created but not enabled
    EXPECT_EQ(events, (Events{"r.create"}));
    recorder.SetEnabled(true);
    // Switching off and on within one frame gives a disable and enable pair at once, while start
    // is still pending and comes a single time in the frame after.
    parent.SetActive(false);
    parent.SetActive(true);
    RunFrames(1);
    EXPECT_EQ(events, (Events{"r.create", "r.enable", "r.disable", "r.enable", "r.start"}));
    // The switches above were made on the parent, so the child's own flag never changed.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_TRUE(child.ActiveInHierarchy());
}

TEST_F(ObjectLifecycleTest, ActivityInTheHierarchyFollowsEverySwitchAndMoveAbove) {
    SceneObject& top = SceneObject::Create("top");
    SceneObject& middle = SceneObject::Create("middle");
    SceneObject& leaf = SceneObject::Create("leaf");
    SceneObject& other = SceneObject::Create("other");
    middle.GetTransform().SetParent(&top.GetTransform());
    leaf.GetTransform().SetParent(&middle.GetTransform());
    // One change and the activity expected right after it. The steps build on each other, so their
    // order matters: each expectation depends on the switches and parents left by all the steps
    // before it.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool leafActive;
        bool middleActive;
    };
    const std::vector<Step> steps = {
        {"all active", [] {}, true, true},
        {"the top switched off", [&] { top.SetActive(false); }, false, false},
        {"the leaf moved under an active object", [&] { leaf.GetTransform().SetParent(&other.GetTransform()); }, true,
         false},
        {"that object switched off", [&] { other.SetActive(false); }, false, false},
        {"the top back on", [&] { top.SetActive(true); }, false, true},
        {"the leaf back under the middle", [&] { leaf.GetTransform().SetParent(&middle.GetTransform()); }, true, true},
        {"the middle switched off", [&] { middle.SetActive(false); }, false, false},
        {"the leaf to the root", [&] { leaf.GetTransform().SetParent(nullptr); }, true, false},
        {"the leaf switched off", [&] { leaf.SetActive(false); }, false, false},
        {"the middle moved under the other, both on",
         [&] {
             // Before this step middle and other are both off and leaf is a switched off root.
             // Middle ends up active because it and its new parent are on, while leaf stays
             // inactive by its own flag.
             middle.GetTransform().SetParent(&other.GetTransform());
             middle.SetActive(true);
             other.SetActive(true);
         },
         false, true},
    };
    for (const Step& step : steps) {
        step.act();
        // Asked twice: a kept answer is the same as a fresh one.
        for (int ask = 0; ask < 2; ++ask) {
            EXPECT_EQ(leaf.ActiveInHierarchy(), step.leafActive) << step.what;
            EXPECT_EQ(middle.ActiveInHierarchy(), step.middleActive) << step.what;
        }
    }
}

TEST_F(ObjectLifecycleTest, DestroyingAParentTakesItsChildrenAndCancelsTheirTokens) {
    SceneObject& parent = SceneObject::Create("parent");
    SceneObject& child = SceneObject::Create("child");
    child.GetTransform().SetParent(&parent.GetTransform());
    // Taken from the child although the parent is the one destroyed, so the token shows that the
    // cancellation reaches down the tree.
    auto token = child.GetCancellationTokenOnDestroy();
    engine::Ref<SceneObject> childRef = &child;
    engine::Destroy(&parent);
    engine::Destroy(&parent); // a second call is harmless
    RunFrames(1);
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->ObjectCount(), 0);
}

TEST_F(ObjectLifecycleTest, SearchesCoverTagsTypesAndInactiveObjects) {
    SceneObject& root = SceneObject::Create("Root");
    SceneObject& a = SceneObject::Create("A");
    SceneObject& b = SceneObject::Create("B");
    a.GetTransform().SetParent(&root.GetTransform());
    b.GetTransform().SetParent(&a.GetTransform());
    a.SetTag("Player");
    b.AddComponent<Marker>();
    root.AddComponent<Marker>();

    EXPECT_EQ(SceneObject::Find("B"), &b);
    EXPECT_EQ(SceneObject::FindWithTag("Player"), &a);
    // The search includes the object it starts from: one marker sits on root and one on B, two
    // levels down.
    EXPECT_EQ(root.FindAllInChildren<Marker>().size(), 2u);
    // The upward search starts at the object itself too, so B finds its own marker before the one
    // on root.
    EXPECT_EQ(b.FindInParents<Marker>(), b.GetComponent<Marker>());
    // The path is relative to the transform asked and names each level below it, without root's
    // own name.
    EXPECT_EQ(root.GetTransform().Find("A/B"), &b.GetTransform());
    EXPECT_EQ(root.GetTransform().Find("A/C"), nullptr);

    // Switching off A also hides B beneath it, though B's own flag is still on. The default
    // searches then see just root's marker, and passing true brings B's back.
    a.SetActive(false);
    EXPECT_EQ(SceneObject::Find("B"), nullptr);
    EXPECT_EQ(root.FindAllInChildren<Marker>().size(), 1u);
    EXPECT_EQ(root.FindAllInChildren<Marker>(true).size(), 2u);
    EXPECT_EQ(SceneObject::FindObjectsOfType<Marker>(true).size(), 2u);
}

TEST_F(ObjectLifecycleTest, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    SceneObject& parent = SceneObject::Create("parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
    parent.GetTransform().SetLocalScale({2, 2, 2});

    SceneObject& kept = SceneObject::Create("kept");
    kept.GetTransform().SetPosition({10, 0, 5});
    // Keeping the world pose rewrites the local one: the offset (0, 0, 5) from the parent, turned
    // back by 90 degrees and halved, becomes (-2.5, 0, 0), and a local scale of 0.5 cancels the
    // parent's 2.
    kept.GetTransform().SetParent(&parent.GetTransform(), true);
    const auto world = kept.GetTransform().Position();
    EXPECT_NEAR(world.x, 10, 1e-4);
    EXPECT_NEAR(world.z, 5, 1e-4);
    EXPECT_NEAR(kept.GetTransform().LossyScale().x, 1, 1e-4);

    SceneObject& local = SceneObject::Create("local");
    local.GetTransform().SetLocalPosition({0, 0, 1});
    // With false the local position (0, 0, 1) stands and the world position moves instead: 10 + 2
    // * 1 = 12 on x.
    local.GetTransform().SetParent(&parent.GetTransform(), false);
    const auto moved = local.GetTransform().Position(); // forward of a parent turned 90 degrees is +x, scaled by 2
    EXPECT_NEAR(moved.x, 12, 1e-4);
    EXPECT_NEAR(moved.z, 0, 1e-4);
    const auto back = local.GetTransform().InverseTransformPoint(local.GetTransform().TransformPoint({1, 2, 3}));
    EXPECT_NEAR(back.y, 2, 1e-4);
}

TEST_F(ObjectLifecycleTest, SurvivorsOutliveASingleSceneLoad) {
    SceneObject& survivor = SceneObject::Create("survivor");
    engine::KeepAcrossSceneLoads(&survivor);
    SceneObject& temporary = SceneObject::Create("temporary");
    engine::Ref<SceneObject> survivorRef = &survivor;
    engine::Ref<SceneObject> temporaryRef = &temporary;
    // The new scene is made active before the old one goes, so the unload does not take away the
    // active scene.
    engine::SceneManager::CreateScene("Next");
    engine::SceneManager::SetActiveScene(*engine::SceneManager::GetSceneByName("Next"));
    ASSERT_TRUE(engine::SceneManager::UnloadScene("Untitled"));
    // No frame is run in between: unlike Destroy, the unload has already removed the temporary
    // object when it returns.
    EXPECT_TRUE(survivorRef);
    EXPECT_FALSE(temporaryRef);
    EXPECT_EQ(SceneObject::Find("survivor"), &survivor);
}

} // namespace
