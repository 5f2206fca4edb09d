#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "support/EngineTest.h"

#include <string>
#include <vector>

namespace {

using engine::SceneObject;

std::vector<std::string> events;

class Recorder : public engine::Component {
public:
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
        events.clear();
    }
    using Events = std::vector<std::string>;
};

TEST_F(ObjectLifecycleTest, HooksRunInOrderOverAComponentsLife) {
    SceneObject& object = SceneObject::Create("car");
    auto& recorder = object.AddComponent<Recorder>();
    EXPECT_EQ(events, (Events{"r.create", "r.enable"}));
    RunFrames(1);
    EXPECT_EQ(events, (Events{"r.create", "r.enable", "r.start"}));
    RunFrames(1); // start runs once
    EXPECT_EQ(events.size(), 3u);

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
    recorder.SetEnabled(false);
    EXPECT_TRUE(events.empty());

    parent.SetActive(true); // created but not enabled
    EXPECT_EQ(events, (Events{"r.create"}));
    recorder.SetEnabled(true);
    parent.SetActive(false);
    parent.SetActive(true);
    RunFrames(1);
    EXPECT_EQ(events, (Events{"r.create", "r.enable", "r.disable", "r.enable", "r.start"}));
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_TRUE(child.ActiveInHierarchy());
}

TEST_F(ObjectLifecycleTest, DestroyingAParentTakesItsChildrenAndCancelsTheirTokens) {
    SceneObject& parent = SceneObject::Create("parent");
    SceneObject& child = SceneObject::Create("child");
    child.GetTransform().SetParent(&parent.GetTransform());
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
    EXPECT_EQ(root.FindAllInChildren<Marker>().size(), 2u);
    EXPECT_EQ(b.FindInParents<Marker>(), b.GetComponent<Marker>());
    EXPECT_EQ(root.GetTransform().Find("A/B"), &b.GetTransform());
    EXPECT_EQ(root.GetTransform().Find("A/C"), nullptr);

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
    kept.GetTransform().SetParent(&parent.GetTransform(), true);
    const auto world = kept.GetTransform().Position();
    EXPECT_NEAR(world.x, 10, 1e-4);
    EXPECT_NEAR(world.z, 5, 1e-4);
    EXPECT_NEAR(kept.GetTransform().LossyScale().x, 1, 1e-4);

    SceneObject& local = SceneObject::Create("local");
    local.GetTransform().SetLocalPosition({0, 0, 1});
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
    engine::SceneManager::CreateScene("Next");
    engine::SceneManager::SetActiveScene(*engine::SceneManager::GetSceneByName("Next"));
    ASSERT_TRUE(engine::SceneManager::UnloadScene("Untitled"));
    EXPECT_TRUE(survivorRef);
    EXPECT_FALSE(temporaryRef);
    EXPECT_EQ(SceneObject::Find("survivor"), &survivor);
}

} // namespace
