/*
 * Compares a direct scene load with a background one and demands the same order of hooks and frame
 * stages from both. A component writes its hooks, and subscribers to three frame stages write
 * their names, into one shared list. The test body runs once per load case and checks that the
 * component has started before the first fixed step.
 */
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Content.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace engine;

// Shared by the component and the stage subscribers, because separate lists could not show how the
// two interleave.
std::vector<std::string> trace;

class Probe : public Component {
protected:
    void OnCreate() override { trace.push_back("create"); }
    void OnEnable() override { trace.push_back("enable"); }
    void OnStart() override { trace.push_back("start"); }
};

struct LoadCase {
    const char* name;
    bool async;
};

class SceneStartOrderTest : public testing_support::EngineTest, public ::testing::WithParamInterface<LoadCase> {
protected:
    testing_support::TempFolder temp;

    void SetUp() override {
        std::filesystem::create_directories(temp.Path() / "scenes");
        std::ofstream(temp.Path() / "scenes" / "Probe.json")
            << R"({"objects": [{"name": "Probe", "components": [{"type": "Probe"}]}]})";
        Content::SetRoot(temp.Path());
        EngineTest::SetUp();
        ComponentRegistry::Register<Probe>("Probe");
        trace.clear();
        // These lambdas capture nothing and write to the list at namespace scope, so they hold no
        // reference to the fixture.
        FrameLoop::Subscribe(FrameStage::FixedUpdate, [] { trace.push_back("fixed"); });
        FrameLoop::Subscribe(FrameStage::Physics, [] { trace.push_back("physics"); });
        FrameLoop::Subscribe(FrameStage::Update, [] { trace.push_back("update"); });
    }
    void TearDown() override {
        EngineTest::TearDown();
        Content::SetRoot(TRELUNE_DEFAULT_CONTENT_DIR);
    }
};

// A scene loaded in the background starts its components before its first fixed step, as a direct load does.
TEST_P(SceneStartOrderTest, ComponentsStartBeforeTheFirstFixedStep) {
    // This only asks for the load, so create and enable also fall into the first frame and must
    // still precede its fixed step.
    if (GetParam().async) {
        SceneManager::LoadSceneAsync("Probe");
    } else {
        ASSERT_TRUE(SceneManager::LoadScene("Probe"));
    }
    // One fixed step a frame.
    RunFrames(2, Time::FixedDeltaTime());
    // Three hooks once, then fixed, physics and update for each of the two frames: 3 + 2 * 3 = 9
    // entries.
    EXPECT_EQ(trace, (std::vector<std::string>{"create", "enable", "start", "fixed", "physics", "update", "fixed",
                                               "physics", "update"}));
}

// The last argument names the cases by their name field, which therefore has to be unique and hold
// only characters allowed in a test name.
INSTANTIATE_TEST_SUITE_P(Loads, SceneStartOrderTest,
                         ::testing::Values(LoadCase{"Sync", false}, LoadCase{"Async", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
