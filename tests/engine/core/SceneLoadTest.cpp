/*
 * Loads scenes and prefabs from JSON files written to a temporary folder, and checks the objects,
 * the order of their creation and the failures that are logged. The fixture points Content at that
 * folder before the engine starts and back at the default after it stops. A small component with a
 * value read from the file records what it could see in its create hook, which shows whether the
 * tree and pose were ready by then.
 */
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/Layers.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Content.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>

namespace {

using namespace engine;

class Speed : public Component {
public:
    float value = 1;
    bool createdWithChildren = false;
    Vector3 positionAtCreation;
    // The current value is passed as the fallback, so data without a "value" entry leaves the
    // default of 1.
    void Deserialize(const Json& data) override { value = JsonValue(data, "value", value); }

protected:
    // Notes the state at the moment of the hook, since checks made after loading could not tell
    // whether children and position came before or after it.
    void OnCreate() override {
        createdWithChildren = GetTransform().ChildCount() > 0;
        positionAtCreation = GetTransform().Position();
    }
};

class SceneLoadTest : public testing_support::EngineTest {
protected:
    // Must stay declared before folder, whose initializer reads its path; members are built in
    // order of declaration.
    testing_support::TempFolder temp;
    std::filesystem::path folder = temp.Path();

    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((folder / relative).parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and ready to be read.
        std::ofstream(folder / relative) << text;
    }
    void SetUp() override {
        // A scene's position in this list is its build index: Boot is 0 and Menu is 1.
        Write("scenes/build.json", R"({"scenes": ["Boot", "Menu"]})");
        Write("scenes/Boot.json", R"({"objects": [{"name": "Logo", "tag": "MainCamera"}]})");
        Write("scenes/Menu.json", R"({"objects": [
            {"name": "Garage", "position": [1, 2, 3], "layer": "UI",
             "components": [{"type": "Speed", "value": 4}],
             "children": [{"name": "Car", "prefab": "Car", "position": [0, 0, 5]}]}]})");
        // The same component type appears here with 7 and on Garage with 4, so a value read from
        // the wrong file would show.
        Write("prefabs/Car.json", R"({"name": "Car", "components": [{"type": "Speed", "value": 7}],
            "children": [{"name": "FL"}, {"name": "FR", "active": false}]})");
        Write("scenes/Broken.json", "{ not json");
        Content::SetRoot(folder);
        ComponentRegistry::Register<Speed>("Speed");
        EngineTest::SetUp();
    }
    void TearDown() override {
        // The engine is torn down while the test content is still the root; the default comes back
        // afterwards for the tests that follow.
        EngineTest::TearDown();
        Content::SetRoot(TRELUNE_DEFAULT_CONTENT_DIR);
    }
};

TEST_F(SceneLoadTest, ScenesLoadByNameOrIndexWithTheirObjectsAndTemplates) {
    std::vector<std::string> loaded;
    SceneManager::AddSceneLoaded([&](Scene& scene, LoadSceneMode) { loaded.push_back(scene.Name()); });
    ASSERT_TRUE(SceneManager::LoadScene(1));
    EXPECT_EQ(SceneManager::GetActiveScene()->BuildIndex(), 1);

    SceneObject* garage = SceneObject::Find("Garage");
    ASSERT_NE(garage, nullptr);
    EXPECT_EQ(garage->Layer(), LayerMask::NameToLayer("UI"));
    EXPECT_FLOAT_EQ(garage->GetComponent<Speed>()->value, 4);
    Transform* car = garage->GetTransform().Find("Car");
    ASSERT_NE(car, nullptr);
    // Garage is at z = 3 without a turn or scale, and the scene places Car 5 further on, which
    // makes 8.
    EXPECT_FLOAT_EQ(car->Position().z, 8); // local to its parent
    auto* carSpeed = car->GetSceneObject().GetComponent<Speed>();
    EXPECT_FLOAT_EQ(carSpeed->value, 7);
    EXPECT_TRUE(carSpeed->createdWithChildren); // hooks run once the whole tree exists
    EXPECT_FALSE(car->Find("FR")->GetSceneObject().ActiveSelf());
    EXPECT_EQ(loaded, std::vector<std::string>{"Menu"});
}

TEST_F(SceneLoadTest, ATemplatePlacedAtAPoseIsThereWhenItsHooksRun) {
    Prefab* car = Prefab::Load("Car");
    ASSERT_NE(car, nullptr);
    // The pose is given to Instantiate itself; setting it on the returned object would come after
    // the create hook.
    SceneObject& placed = Instantiate(*car, Vector3{5, 1, -3}, Quaternion::Euler(0, 90, 0));
    const Vector3 seen = placed.GetComponent<Speed>()->positionAtCreation;
    EXPECT_FLOAT_EQ(seen.x, 5);
    EXPECT_FLOAT_EQ(seen.z, -3);
}

TEST_F(SceneLoadTest, ASingleLoadReplacesScenesAndKeepsSurvivors) {
    ASSERT_TRUE(SceneManager::LoadScene("Boot"));
    SceneObject& survivor = SceneObject::Create("Manager");
    KeepAcrossSceneLoads(&survivor);
    Ref<SceneObject> logo = SceneObject::Find("Logo");

    auto operation = SceneManager::LoadSceneAsync("Menu");
    // The request has only been queued at this point. The frame below carries out the load and
    // replaces Boot.
    EXPECT_FALSE(operation.IsDone());
    RunFrames(1);
    EXPECT_TRUE(operation.IsDone());
    EXPECT_TRUE(operation.Succeeded());
    EXPECT_FALSE(logo);
    EXPECT_EQ(SceneObject::Find("Manager"), &survivor);

    ASSERT_TRUE(SceneManager::LoadScene("Boot", LoadSceneMode::Additive));
    EXPECT_EQ(SceneManager::LoadedScenes().size(), 3u); // Menu, Boot and the survivors' scene
    // An additive load leaves the active scene as it was.
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Menu");
    EXPECT_TRUE(SceneManager::UnloadScene("Boot"));
    // The one object with this tag is Boot's Logo, so finding none shows that the unload took its
    // objects along.
    EXPECT_EQ(SceneObject::FindWithTag("MainCamera"), nullptr);
}

TEST_F(SceneLoadTest, MissingOrBrokenScenesFailWithAReason) {
    testing_support::LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    EXPECT_FALSE(SceneManager::LoadScene("Broken"));
    // The build list has two entries, so 7 is out of range; it must fail with a logged reason like
    // the bad names above.
    EXPECT_FALSE(SceneManager::LoadScene(7));
    EXPECT_TRUE(log.Contains("Nowhere"));
    EXPECT_TRUE(log.Contains("not a valid scene"));
    EXPECT_TRUE(log.Contains("build index 7"));
}

} // namespace
