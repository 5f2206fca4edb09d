/*
 * Checks the tutorial narrator, which shows queued messages on a timeline and reports when the
 * narration ends, and the guide built on it that waits for a click on one button. Messages go into
 * the narrator first and Play then starts them with a delay and a completion callback. The tests
 * move to moments just before and after an expected step and read the text, the skip button and
 * the number of completions. The guided tests follow a task instead and check that the button
 * returns to its parent.
 */
#include "../menus/MenuFixture.h"

#include "engine/core/Transform.h"
#include "engine/time/GameFrame.h"
#include "engine/time/Time.h"
#include "engine/ui/UICollider.h"
#include "ui/widgets/TutorialHost.h"
#include "ui/widgets/UIHighlightButton.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIOstrelSprite.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Module::UI::HostMsg;
using Module::UI::TutorialHost;

// The narrator template: a figure whose move animation lasts 0.2 s, the speech label in it and a skip button.
engine::Json HostTemplate() {
    // The msg path leads from the narrator's root to the label, so renaming Host or Message means
    // changing that path too.
    return engine::Json::parse(R"({
        "name": "ui_TestHost",
        "components": [{"type": "UIPanel", "depth": 45}, {"type": "TutorialHost", "msg": "Host/Message"}],
        "children": [
            {"name": "Host", "components": [{"type": "MenuMoveAnimation", "position": [-40, 0, 0],
                                             "duration": 0.2}],
             "children": [{"name": "Message", "components": [{"type": "UIOstrelLabel"}]}]},
            {"name": "Skip", "components": [{"type": "UIOstrelSprite", "width": 100, "height": 40},
                                            {"type": "UICollider"}, {"type": "UIOstrelButton"}]}]})");
}

class TutorialHostTest : public menu_testing::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        AddTemplate("ui_TestHost", HostTemplate());
        // Maps the HostPrefab entry to the template added above, so that GetInstance builds this
        // narrator.
        InstallMenus({}, {{"HostPrefab", "ui_TestHost"}});
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        MenuTest::TearDown();
    }

    // Narrates the raw messages; counts completions.
    TutorialHost& Narrate(std::initializer_list<HostMsg> messages, float delay = TutorialHost::DefaultPlayDelay) {
        // GetInstance provides a narrator when there is none yet. It has to come before AddRaw,
        // because without a narrator messages are dropped.
        TutorialHost* host = TutorialHost::GetInstance();
        EXPECT_NE(host, nullptr);
        for (const HostMsg& message : messages) {
            TutorialHost::AddRaw(message);
        }
        TutorialHost::Play(Counter(), delay);
        return *host;
    }
    static std::string Shown(TutorialHost& host) { return host.msg->Text(); }
    static bool SkipShown(TutorialHost& host) { return host.SkipButton()->GetSceneObject().ActiveSelf(); }
    // Runs game frames up to the time since the test's first step.
    void At(float seconds) {
        // The argument is an absolute time, not a duration, so calls must go forward. At(0.26f)
        // followed by At(0.34f) runs only the frames between the two. Frames run by other means,
        // such as Step, are not included in framesRun.
        const int target = engine::GameFrame::In(seconds);
        RunFrames(target - framesRun);
        framesRun = target;
    }
    Callback<> Counter() {
        Callback<> counter;
        // The callback counts in the fixture, so one that is called twice shows up as 2 and not
        // just as done.
        counter.Add(&completions, [this] { ++completions; });
        return counter;
    }

    int completions = 0;
    int framesRun = 0;
};

TEST_F(TutorialHostTest, HoldsOfThreeAndEightAfterADelayOfThreeTenthsShowAtPointThreeAndThreePointThree) {
    engine::Time::SetTimeScale(0.0f);
    // The default delay of 0.3 s puts the first message at 0.3, the second at 0.3 + 3 = 3.3 and
    // the end at 3.3 + 8 = 11.3. Each step is checked 0.04 s before and after. The time scale of 0
    // shows that the timeline runs on real time.
    TutorialHost& host = Narrate({{"first", 3.0f}, {"second", 8.0f}});
    EXPECT_TRUE(SkipShown(host));
    At(0.26f);
    EXPECT_EQ(Shown(host), "");
    At(0.34f);
    EXPECT_EQ(Shown(host), "first");
    EXPECT_TRUE(SkipShown(host));
    At(3.26f);
    EXPECT_EQ(Shown(host), "first");
    At(3.34f);
    EXPECT_EQ(Shown(host), "second");
    EXPECT_FALSE(SkipShown(host)) << "the skip button shows only while a further message waits";
    At(11.26f);
    EXPECT_EQ(completions, 0);
    At(11.34f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(TutorialHost::GetInstance(), &host) << "the fading narrator is still the one on screen";
    At(11.5f);
    // Asked through current, since GetInstance would provide a new narrator instead of reporting
    // that none is left.
    EXPECT_EQ(TutorialHost::current.Get(), nullptr);
}

TEST_F(TutorialHostTest, ASingleMessageHidesTheSkipButtonAndCompletesAfterDelayAndHold) {
    // The end is due at 0.5 + 2.5 = 3.0 s. With nothing queued behind the only message, the skip
    // button is hidden from the start.
    TutorialHost& host = Narrate({{"only", 2.5f}}, 0.5f);
    EXPECT_FALSE(SkipShown(host));
    At(2.96f);
    EXPECT_EQ(completions, 0);
    At(3.04f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TutorialHostTest, ASkipShowsTheNextMessageAtOnceAndHoldsTheTimelineForTwoSeconds) {
    TutorialHost& host = Narrate({{"a", 3.0f}, {"b", 8.0f}, {"c", 4.0f}});
    At(0.5f);
    // The skip at 0.5 s holds the timeline until 2.5 s, which the checks at 2.46 and 2.54 enclose.
    // Both clicks fall on the same moment, so the queue is empty long before the timeline moves
    // again.
    host.SkipButton()->OnClickListener.Invoke();
    EXPECT_EQ(Shown(host), "b");
    EXPECT_TRUE(host.IsPaused());
    host.SkipButton()->OnClickListener.Invoke();
    EXPECT_EQ(Shown(host), "c") << "a click while held still shows the next message";
    At(2.46f);
    EXPECT_TRUE(host.IsPaused());
    At(2.54f);
    EXPECT_FALSE(host.IsPaused());
    // The held timeline's steps at 3.3 and 11.3 s now come 2 s later: the first finds the queue empty and, the
    // narration being skippable, completes it.
    At(5.26f);
    EXPECT_EQ(completions, 0);
    At(5.34f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TutorialHostTest, TheBackKeyWaitsForTheFigureAndCompletesASkippableNarrationOnItsLastMessage) {
    TutorialHost& host = Narrate({{"a", 5.0f}, {"b", 5.0f}});
    // The message appears at 0.3 s, so this press comes while the figure's 0.2 s animation is
    // still running and is ignored. The later presses leave it time to finish.
    At(0.35f);
    EXPECT_EQ(Shown(host), "a");
    host.OnBackPressed();
    EXPECT_EQ(Shown(host), "a") << "the figure is still animating";
    At(0.6f);
    host.OnBackPressed();
    EXPECT_EQ(Shown(host), "b");
    At(0.9f);
    host.OnBackPressed();
    // Completion is counted directly after the key press, without another frame.
    EXPECT_EQ(completions, 1);
}

TEST_F(TutorialHostTest, WithoutSkipTheBackKeyOnTheLastMessageDoesNothingAndTimeEndsIt) {
    TutorialHost* host = TutorialHost::GetInstance();
    // Set before Play, so the skip button is hidden from the start even though a second message
    // waits.
    host->skipable = false;
    TutorialHost::AddRaw("a", 1.0f);
    TutorialHost::AddRaw("b", 1.0f);
    TutorialHost::Play(Counter(), 0.1f);
    EXPECT_FALSE(SkipShown(*host));
    At(0.4f);
    // The back key still moves on to a waiting message when skipping is off. It only refuses to
    // end the narration.
    host->OnBackPressed();
    EXPECT_EQ(Shown(*host), "b");
    At(0.8f);
    host->OnBackPressed();
    EXPECT_EQ(completions, 0);
    // The timeline ends at 0.1 + 1 + 1 = 2.1 s, so the early move to the second message did not
    // delay the end.
    At(2.15f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TutorialHostTest, WithoutANarratorMessagesAreDroppedAndPlayCompletesAtOnce) {
    // GetInstance has not been called, so no narrator exists. Add then returns null, and Play
    // calls the callback straight away instead of losing it, so a caller waiting on it is not
    // stuck.
    EXPECT_EQ(TutorialHost::Add("Host.Welcome2", 3.0f), nullptr);
    TutorialHost::Play(Counter());
    EXPECT_EQ(completions, 1);
}

class GuidedClickTest : public TutorialHostTest {
protected:
    Module::UI::UIHighlightButton& Button() {
        engine::SceneObject& object = engine::SceneObject::Create("Race");
        object.GetTransform().SetParent(system->RootTransform(), false);
        object.AddComponent<UIOstrelSprite>().SetDimensions(100, 60);
        object.AddComponent<engine::UICollider>();
        auto& button = object.AddComponent<Module::UI::UIHighlightButton>();
        // Remembers where the button started, because the guide moves it to another parent while
        // it waits and must put it back on every way out tested below.
        originalParent = system->RootTransform();
        return button;
    }
    engine::Transform* originalParent = nullptr;
};

TEST_F(GuidedClickTest, AClickOnTheLiftedButtonClosesTheNarratorWithoutItsCallbackAndPutsTheButtonBack) {
    auto& button = Button();
    TutorialHost* host = TutorialHost::GetInstance();
    // The hold of 100 s keeps the narration from ending by itself, so the task can only finish
    // through the click.
    engine::Task<void> guided = host->WaitForClick(button, true, {{"Tap race", 100.0f}}, Counter());
    Step();
    EXPECT_NE(button.GetTransform().Parent(), originalParent) << "lifted onto the depth-25 panel";
    At(1.0f);
    EXPECT_FALSE(guided.IsCompleted());
    button.OnClickListener.Invoke();
    Step(2);
    EXPECT_TRUE(guided.IsCompleted());
    EXPECT_EQ(TutorialHost::current.Get(), nullptr);
    // The click ends the guide through the task alone. The callback belongs to a narration that
    // runs to its end, so it must stay uncounted here.
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(button.GetTransform().Parent(), originalParent);
}

TEST_F(GuidedClickTest, AButtonThatStaysUnclickableEndsTheGuideAfterASecondWithTheNarratorClosed) {
    auto& button = Button();
    // An unclickable button would leave the player stuck behind the narrator, so the guide gives
    // up after about 1 s, checked at 0.95 and 1.05. It finishes as completed, not faulted.
    button.SetInteractable(false);
    engine::Task<void> guided = TutorialHost::GetInstance()->WaitForClick(button, true, {{"Tap", 100.0f}});
    At(0.95f);
    EXPECT_FALSE(guided.IsCompleted());
    At(1.05f);
    EXPECT_TRUE(guided.IsCompleted());
    EXPECT_FALSE(guided.IsFaulted());
    EXPECT_EQ(TutorialHost::current.Get(), nullptr);
    EXPECT_EQ(button.GetTransform().Parent(), originalParent) << "the button is put back after a failure too";
}

TEST_F(GuidedClickTest, ClosingTheNarratorElsewhereEndsTheGuide) {
    auto& button = Button();
    engine::Task<void> guided = TutorialHost::GetInstance()->WaitForClick(button, true, {{"Tap", 100.0f}});
    At(0.5f);
    // Destroys the narrator from outside while the guide waits. The task has to notice this,
    // finish and hand back the button, although no click came.
    system->DestroyAll();
    Step(2);
    EXPECT_TRUE(guided.IsCompleted());
    EXPECT_EQ(button.GetTransform().Parent(), originalParent);
}

TEST_F(GuidedClickTest, TheNarratorMakesTheMenusWaitAndTakesTheirBackKey) {
    // A narrator on screen is enough to make the menus wait, without a message or a call to Play.
    // Closing it releases them after a step.
    TutorialHost::GetInstance();
    EXPECT_TRUE(Module::UI::MenuSystem::WaitForAction());
    TutorialHost::Close();
    Step();
    EXPECT_FALSE(Module::UI::MenuSystem::WaitForAction());
}

} // namespace
