/*
 * Drives the player loop through real engine frames and checks which components tick, in what
 * order and how often. Components built with a run trigger enter the looper's update, fixed and
 * late lists, and each tick of a Ticked component appends its label and stage to one shared record
 * that the tests compare with an expected sequence. The fixture matches the fixed step to the
 * frame length and empties that record before each test, so one frame gives one entry per stage.
 * Where only a number matters, UpdateOnly counts its ticks instead.
 */
#include "foundation/playerloop/PlayerLooper.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"
#include "foundation/playerloop/PlayerLoopMono.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace OstrelLib::PlayerLoop;
using engine::SceneObject;

// Shared by every Ticked instance, so the order of entries is the order of ticks across components
// and stages. It outlives a test, which is why SetUp empties it.
std::vector<std::string> ticks;

// A component ticked in all three lists, with a hook run from inside its update tick.
class Ticked : public PlayerLoopMono, public IUpdate, public IFixedUpdate, public ILateUpdate {
public:
    // The triggers are data set before the hooks run, as a scene would set them.
    explicit Ticked(RunTrigger trigger) { updateRun = fixedUpdateRun = lateUpdateRun = trigger; }
    std::string label;
    std::function<void()> duringUpdate;

    // The entry is recorded before the hook runs, so a tick whose hook throws or disables the
    // component still shows up.
    void OnUpdate() override {
        ticks.push_back(label + ".update");
        if (duringUpdate) {
            duringUpdate();
        }
    }
    void OnFixedUpdate() override { ticks.push_back(label + ".fixed"); }
    void OnLateUpdate() override { ticks.push_back(label + ".late"); }
};

class UpdateOnly : public PlayerLoopMono, public IUpdate {
public:
    explicit UpdateOnly(RunTrigger trigger = RunTrigger::Enabled) { updateRun = trigger; }
    int count = 0;
    void OnUpdate() override { ++count; }
};

class PlayerLooperTest : public testing_support::EngineTest {
protected:
    // With the fixed step equal to the frame length, the expected lists can hold exactly one
    // ".fixed" entry per component and frame.
    void SetUp() override {
        EngineTest::SetUp();
        // One fixed step each frame.
        engine::Time::SetFixedDeltaTime(engine::GameFrame::Seconds());
        ticks.clear();
    }
    // The label is set only after AddComponent has returned. That is early enough, because it is
    // read when a tick runs and not at registration.
    Ticked& Make(const std::string& label, PlayerLoopMono::RunTrigger trigger = PlayerLoopMono::RunTrigger::Enabled) {
        auto& component = SceneObject::Create(label).AddComponent<Ticked>(trigger);
        component.label = label;
        return component;
    }
    using Ticks = std::vector<std::string>;
};

TEST_F(PlayerLooperTest, ListsTickInRegistrationOrderAtTheirStages) {
    Make("a");
    Make("b");
    RunFrames(1);
    EXPECT_EQ(ticks, (Ticks{"a.fixed", "b.fixed", "a.update", "b.update", "a.late", "b.late"}));
}

TEST_F(PlayerLooperTest, EnabledTriggerListsWhileEnabledOnlyOnce) {
    Ticked& a = Make("a");
    Make("b");
    a.SetEnabled(false);
    // The cast picks the IUpdate base: the component has three tick interfaces, and each is a
    // separate base subobject.
    EXPECT_FALSE(PlayerLooper::Instance().IsListed(static_cast<IUpdate*>(&a)));
    a.SetEnabled(true);
    a.SetEnabled(false);
    a.SetEnabled(true);
    EXPECT_EQ(PlayerLooper::Instance().UpdateCount(), 2);
    RunFrames(1);
    // Entries 0 and 1 are the fixed ticks of the two components, so the update ticks start at
    // index 2.
    EXPECT_EQ(ticks[2], "b.update"); // re-enabled: now at the end of its list
    EXPECT_EQ(ticks[3], "a.update");
}

TEST_F(PlayerLooperTest, StartedTriggerPausesWhenDisabledAndResumesWithoutADuplicate) {
    Ticked& a = Make("a", PlayerLoopMono::RunTrigger::Started);
    RunFrames(1); // registered just before the first frame
    EXPECT_TRUE(PlayerLooper::Instance().IsListed(static_cast<IUpdate*>(&a)));
    // Disabling a component with the Started trigger pauses it and does not unlist it, unlike the
    // Enabled trigger, where the entry goes away.
    a.SetEnabled(false);
    EXPECT_TRUE(a.Paused());
    ticks.clear();
    RunFrames(1);
    EXPECT_TRUE(ticks.empty()); // skipped in every list
    a.SetEnabled(true);
    RunFrames(1);
    // A count of 1 shows that enabling lifted the pause without registering a second time.
    EXPECT_EQ(PlayerLooper::Instance().UpdateCount(), 1);
    EXPECT_EQ(ticks, (Ticks{"a.fixed", "a.update", "a.late"}));
}

TEST_F(PlayerLooperTest, ChangesDuringAPassNeverSkipAnEntry) {
    Ticked& a = Make("a");
    Ticked& b = Make("b");
    Make("c");
    Ticked* added = nullptr;
    a.duringUpdate = [&] {
        if (!added) {
            added = &Make("d"); // registered from inside a tick: ticked in the same pass
        }
    };
    // When b leaves during its own tick, c moves up to the place just visited. A loop that simply
    // stepped on would miss c.
    b.duringUpdate = [&] { b.SetEnabled(false); }; // removes itself mid-pass
    RunFrames(1);
    // Keeps the update ticks only, since the fixed and late entries of the same frame are in the
    // record too.
    const Ticks updates = [&] {
        Ticks only;
        for (auto& t : ticks) {
            if (t.ends_with(".update")) {
                only.push_back(t);
            }
        }
        return only;
    }();
    EXPECT_EQ(updates, (Ticks{"a.update", "b.update", "c.update", "d.update"}));
}

TEST_F(PlayerLooperTest, AFailingTickIsLoggedAndTheOthersKeepTicking) {
    testing_support::LogCapture log;
    Ticked& a = Make("a");
    Make("b");
    // The hook throws on each of the three frames. Three "a.update" entries therefore prove that
    // the failing component stays listed, and three "b.update" entries that the exception does not
    // end the pass.
    a.duringUpdate = [] { throw std::runtime_error("tick broke"); };
    RunFrames(3);
    EXPECT_EQ(std::count(ticks.begin(), ticks.end(), "b.update"), 3);
    EXPECT_EQ(std::count(ticks.begin(), ticks.end(), "a.update"), 3);
    EXPECT_TRUE(log.Contains("tick broke"));
}

TEST_F(PlayerLooperTest, TheLoopStopsWhenItsListEmptiesAndRestartsOnTheNextRegistration) {
    auto& component = SceneObject::Create("x").AddComponent<UpdateOnly>();
    RunFrames(2);
    EXPECT_EQ(component.count, 2);
    // This component is the only update entry, so disabling it empties the list and the loop ends.
    // Enabling it must start a new loop, or the count would stay at 2.
    component.SetEnabled(false);
    EXPECT_FALSE(PlayerLooper::Instance().IsUpdateLoopRunning());
    component.SetEnabled(true);
    RunFrames(1);
    EXPECT_EQ(component.count, 3);
}

TEST_F(PlayerLooperTest, ADestroyedComponentLeavesItsListsAndManualTicksRegisterOnRequest) {
    auto& manual = SceneObject::Create("manual").AddComponent<UpdateOnly>(PlayerLoopMono::RunTrigger::Manual);
    RunFrames(1);
    EXPECT_EQ(manual.count, 0);
    // Two requests and then one frame give a count of 1, so asking again for a listed component
    // adds no second entry.
    manual.RunUpdateManual();
    manual.RunUpdateManual();
    RunFrames(1);
    EXPECT_EQ(manual.count, 1);
    manual.DisposeUpdate();
    RunFrames(1);
    EXPECT_EQ(manual.count, 1);

    auto& other = SceneObject::Create("other").AddComponent<UpdateOnly>();
    // Lives on the stack without a scene object, so pausing and disposing must work on a component
    // that was never attached.
    UpdateOnly never;
    never.SetPaused(true);
    never.DisposeUpdate(); // never registered: only clears the flag
    EXPECT_FALSE(never.Paused());
    engine::Destroy(&other.GetSceneObject());
    // A frame passes between Destroy and the count. The manual component was already disposed, so
    // 0 means the destroyed one has left as well.
    RunFrames(1);
    EXPECT_EQ(PlayerLooper::Instance().UpdateCount(), 0);
}

TEST_F(PlayerLooperTest, TheDispatcherIsFoundOrMadeOnce) {
    // The test needs a start without any dispatcher, otherwise Instance would return that one and
    // ignore the object made below.
    EXPECT_TRUE(PlayerLooper::Destroyed());
    SceneObject& existing = SceneObject::Create(PlayerLooper::module_name);
    PlayerLooper& looper = PlayerLooper::Instance();
    EXPECT_EQ(&looper.GetSceneObject(), &existing);
    EXPECT_EQ(&PlayerLooper::Instance(), &looper);
    EXPECT_EQ(existing.GetComponents<PlayerLooper>().size(), 1u);
    engine::DestroyNow(&existing);
    EXPECT_TRUE(PlayerLooper::Destroyed());
    // With neither a looper nor an object of that name left, Instance makes both, this time in the
    // persistent scene.
    PlayerLooper& made = PlayerLooper::Instance();
    EXPECT_EQ(made.GetSceneObject().Name(), PlayerLooper::module_name);
    EXPECT_EQ(made.GetSceneObject().GetScene(), &engine::SceneManager::PersistentScene());
}

} // namespace
