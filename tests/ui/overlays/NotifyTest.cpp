/*
 * Drives the short notice overlay through its static requests and checks which form, text and
 * icons it shows and when it goes. The fixture builds one template for the menu and one for the
 * race, each with a group per form, and the helpers read the live notice by child path. A request
 * made while a notice is up reuses it, so the tests follow one object through several requests.
 * Its life has two phases, a hide delay and then the show animation played backwards, and
 * IsDestroying is true during the second while current() still returns the notice.
 */
#include "ui/overlays/Notify.h"

#include "engine/core/SceneObject.h"
#include "engine/tasks/Task.h"
#include "engine/ui/UIPanel.h"
#include "ui/overlays/OverlayFixture.h"
#include "ui/overlays/PopupBase.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Module::UI::Notify;

class NotifyTest : public overlay_testing::OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        AddTemplate("TestNotify", NoticeTemplate("menu"));
        AddTemplate("TestIngameNotify", NoticeTemplate("race"));
        InstallMenus({}, {{"NotifyPrefab", "TestNotify"}});
        auto ingame = std::make_unique<Module::UI::IngameAssets>();
        // Both tables use the key NotifyPrefab, so the active scene alone decides which of the two
        // templates a request gets.
        ingame->Deserialize({{"NotifyPrefab", "TestIngameNotify"}});
        engine::Resources::Adopt<Module::UI::IngameAssets>(Module::UI::IngameAssets::assetName, std::move(ingame));
        EnterMenuScene();
    }
    void TearDown() override {
        // The notice is closed and a frame stepped while the menu fixture still stands, so that
        // none is left for the next test.
        Notify::Close();
        Step();
        OverlayTest::TearDown();
    }

    static engine::Json Group(const std::string& name, engine::Json children) {
        return Node(name, engine::Json::array(), std::move(children));
    }
    // The context becomes part of the root object's name, which lets a test tell the two templates
    // apart. The show animation is set to 0.25 s, and the waits in the tests are built on that:
    // 0.35 s is enough to see a hide through.
    static engine::Json NoticeTemplate(const std::string& context) {
        return Node("Notice " + context,
                    engine::Json::array({{{"type", "UIPanel"}}, {{"type", "Notify"}, {"showDuration", 0.25}}}),
                    engine::Json::array({
                        Group("Message", engine::Json::array({Label()})),
                        Group("Error", engine::Json::array({Label()})),
                        Group("Long", engine::Json::array({Label()})),
                        Group("NeedFunds", engine::Json::array({Label(), Sprite("Bg")})),
                        Group("NeedFunds2", engine::Json::array()),
                        Group("EarnFunds", engine::Json::array({Label()})),
                        Node("Icons", engine::Json::array({{{"type", "UIOstrelSprite"}}}), Icons()),
                    }));
    }

    // The currency icons, all off until a form shows one.
    static engine::Json Icons() {
        engine::Json icons = engine::Json::array();
        for (const char* name : {"Coins", "Gems", "Credits", "Fuel"}) {
            engine::Json icon = Sprite(name);
            icon["active"] = false;
            icons.push_back(icon);
        }
        return icons;
    }
    static engine::SceneObject& Part(const std::string& path) {
        // Both the current notice and the path are used without a check, so call this only while a
        // notice is up and with a path that the template has.
        return Notify::current()->GetSceneObject().GetTransform().Find(path)->GetSceneObject();
    }
    static bool Shown(const std::string& path) { return Part(path).ActiveSelf(); }
    static std::string Text(const std::string& group) {
        return Part(group + "/Text").GetComponent<UIOstrelLabel>()->Text();
    }
    // Which of the form groups are on.
    static std::vector<std::string> ShownGroups() {
        std::vector<std::string> shown;
        for (const char* group : {"Message", "Error", "Long", "NeedFunds", "NeedFunds2", "EarnFunds"}) {
            if (Shown(group)) {
                shown.emplace_back(group);
            }
        }
        return shown;
    }
    // The names come out in the order of this array, not in the order the icons were switched on,
    // so expected lists must follow it: Credits before Fuel.
    static std::vector<std::string> ShownIcons() {
        std::vector<std::string> shown;
        for (const char* icon : {"Coins", "Gems", "Credits", "Fuel"}) {
            if (Shown(std::string("Icons/") + icon)) {
                shown.emplace_back(icon);
            }
        }
        return shown;
    }
};

TEST_F(NotifyTest, ARequestWhileShownReusesTheNoticeAndRestartsItsTimer) {
    Notify::Message("Button.OK");
    Notify* first = Notify::current();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Text("Message"), "OK");
    EXPECT_TRUE(Module::UI::PopupBase::Active());
    StepSeconds(1.0f);
    Notify::Error("Button.RETRY");
    EXPECT_EQ(Notify::current(), first);
    EXPECT_EQ(ShownGroups(), std::vector<std::string>{"Error"});
    EXPECT_EQ(Text("Error"), "RETRY");
    // This is 3.9 s after the first request and 2.9 s after the second. A timer still running from
    // the first would have started the hide at 3.0 s.
    StepSeconds(2.9f);
    EXPECT_FALSE(first->IsDestroying()) << "the hide counts from the second request";
    StepSeconds(0.2f);
    EXPECT_TRUE(first->IsDestroying());
    // The hide began within the last step, and 0.35 s more covers its 0.25 s animation.
    StepSeconds(0.35f);
    EXPECT_EQ(Notify::current(), nullptr);
    EXPECT_FALSE(Module::UI::PopupBase::Active());
}

TEST_F(NotifyTest, TheHideDelayDefaultsToThreeSecondsForNoPositiveDelay) {
    struct Case {
        float hideAfter;
        float hidesAt;
    };
    for (const Case& c : {Case{-5.0f, 3.0f}, Case{0.0f, 3.0f}, Case{0.5f, 0.5f}}) {
        SCOPED_TRACE(c.hideAfter);
        Notify::LongMessage("Button.OK", c.hideAfter);
        EXPECT_EQ(ShownGroups(), std::vector<std::string>{"Long"});
        // Each case is checked 0.1 s before and 0.1 s after its limit. For the delay 0.5 that is
        // at 0.4 s and 0.6 s, for -5 and 0 at 2.9 s and 3.1 s.
        StepSeconds(c.hidesAt - 0.1f);
        EXPECT_FALSE(Notify::current()->IsDestroying());
        StepSeconds(0.2f);
        EXPECT_TRUE(Notify::current()->IsDestroying());
        // The notice is in its hide animation here. Removing it gives the next case a fresh one
        // with its own timer.
        Notify::Close();
        Step();
    }
}

TEST_F(NotifyTest, MessageAsyncCompletesAfterTheHideAndItsAnimation) {
    bool done = false;
    // The coroutine reaches done through the lambda's capture, which lives in the lambda object
    // and not in the coroutine frame. The lambda therefore has to be a named local that outlives
    // the wait; a temporary would leave the capture dangling.
    auto wait = [&done]() -> engine::Task<void> {
        co_await Notify::MessageAsync("Button.OK");
        done = true;
    };
    wait().Forget();
    // The default delay of 3.0 s plus the 0.25 s animation makes 3.25 s, so the task is still
    // waiting here and is done by 3.35 s.
    StepSeconds(3.25f);
    EXPECT_FALSE(done);
    StepSeconds(0.1f);
    EXPECT_TRUE(done) << "about 3.31 s after the call";

    done = false;
    wait().Forget();
    StepSeconds(2.0f);
    // The second request comes at 2.0 s and moves the hide to 5.0 s. The first wait is then still
    // open at 5.0 s and ends by 5.4 s, after the animation.
    Notify::Message("Button.RETRY");
    StepSeconds(3.0f);
    EXPECT_FALSE(done) << "a second request keeps the notice up";
    StepSeconds(0.4f);
    EXPECT_TRUE(done);
}

TEST_F(NotifyTest, FundsFormsShowTheCurrencyIcons) {

    struct Case {
        bool earn;
        FundType type;
        std::vector<std::string> icons;
    };
    const std::vector<Case> cases = {
        {false, FundType::Gold, {"Gems"}},
        {false, FundType::Cash, {"Coins"}},
        {false, FundType::Credits, {"Credits"}},
        // The fuel icon is left as it was: the earned fuel of the case before is still on.
        {true, FundType::Fuel, {"Fuel"}},
        {false, FundType::Fuel, {"Credits", "Fuel"}},
        {true, FundType::Cash, {"Coins"}},
        {true, FundType::Gold, {"Gems"}},
        {true, FundType::Credits, {"Credits"}},
        // Bundle leaves the icons of the form before.
        {true, FundType::Bundle, {"Credits"}},
    };
    // No time passes between the cases, so they all run on one live notice and their order
    // matters: the icons that one case leaves on are part of what the next one expects.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        if (c.earn) {
            Notify::EarnFunds(c.type, 5, 2.0f);
            EXPECT_EQ(ShownGroups(), std::vector<std::string>{"EarnFunds"});
        } else {
            Notify::InsufficientFunds(c.type, 3);
            EXPECT_EQ(ShownGroups(), std::vector<std::string>{"NeedFunds"});
            EXPECT_EQ(Text("NeedFunds"), "You need 3 more");
        }
        EXPECT_EQ(ShownIcons(), c.icons);
    }
}

TEST_F(NotifyTest, EarnedAmountsAreGroupedAndHideAfterTheirDelay) {
    Notify::EarnFunds(FundType::Cash, 1234567, 2.5f);
    EXPECT_EQ(Text("EarnFunds"), "You received 1,234,567!");
    // The last argument changes the wording to a refund. The request also restarts the delay, so
    // the checks below fall 2.4 s and 2.6 s after this call.
    Notify::EarnFunds(FundType::Cash, 20, 2.5f, true);
    EXPECT_EQ(Text("EarnFunds"), "20 refunded.");
    StepSeconds(2.4f);
    EXPECT_FALSE(Notify::current()->IsDestroying());
    StepSeconds(0.2f);
    EXPECT_TRUE(Notify::current()->IsDestroying());
}

TEST_F(NotifyTest, NoAmountStartsTheHideAtOnce) {
    // A zero amount still creates the notice but skips the delay, so it exists and is already
    // hiding before any frame has run.
    Notify::InsufficientFunds(FundType::Gold, 0);
    ASSERT_NE(Notify::current(), nullptr);
    EXPECT_TRUE(Notify::current()->IsDestroying());
    StepSeconds(0.35f);
    EXPECT_EQ(Notify::current(), nullptr);
}

TEST_F(NotifyTest, CloseRemovesAtOnceOrAfterTheAnimationPlaysBack) {
    Notify::Message("Button.OK");
    Notify::Close();
    Step();
    EXPECT_EQ(Notify::current(), nullptr);

    Notify::Message("Button.OK");
    // Twice the length of the show animation, so the panel has reached full alpha before the close
    // is tested.
    StepSeconds(0.5f);
    auto* panel = Notify::current()->GetSceneObject().GetComponent<engine::UIPanel>();
    EXPECT_FLOAT_EQ(panel->Alpha(), 1.0f);
    // With false the animation plays back first. At 0.25 s the panel has almost faded but the
    // notice still exists, and by 0.35 s it is gone. The panel pointer is not read after that.
    Notify::Close(false);
    StepSeconds(0.25f);
    EXPECT_LT(panel->Alpha(), 0.05f) << "played backwards";
    ASSERT_NE(Notify::current(), nullptr);
    StepSeconds(0.1f);
    EXPECT_EQ(Notify::current(), nullptr);
}

TEST_F(NotifyTest, ARequestDuringTheHideIsShownItsFullTime) {
    Notify::Message("Button.OK", 0.5f);
    // The hide started at 0.5 s, so this is about 0.1 s into its 0.25 s animation. The new request
    // has to call off the removal that is under way, or the notice would be gone long before the
    // 2.5 s below.
    StepSeconds(0.6f);
    ASSERT_TRUE(Notify::current()->IsDestroying());
    Notify::Message("Button.RETRY");
    EXPECT_FALSE(Notify::current()->IsDestroying());
    StepSeconds(2.5f);
    ASSERT_NE(Notify::current(), nullptr);
    EXPECT_EQ(Text("Message"), "RETRY");
}

TEST_F(NotifyTest, TextsFromOutsideAreShownLiterally) {
    // This text is not a key of the text table, so it is shown as it came, with markup switched
    // off for the label.
    Notify::Message("[ff0000]Server down[-]");
    const auto* label = Part("Message/Text").GetComponent<UIOstrelLabel>();
    EXPECT_FALSE(label->SupportEncoding());
    EXPECT_EQ(label->Text(), "[ff0000]Server down[-]");
    // The same label serves both requests, so the markup setting has to be set again for each text
    // and not just switched off once.
    Notify::Message("Button.OK");
    EXPECT_TRUE(label->SupportEncoding()) << "the table's own texts keep their markup";
}

TEST_F(NotifyTest, TheRaceSceneUsesTheRaceTemplate) {
    engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene("Track"));
    Notify::Message("Button.OK");
    // A search from position 0 that returns 0 is a prefix test, so anything added after the
    // template's name does not matter.
    EXPECT_EQ(Notify::current()->GetSceneObject().Name().rfind("Notice race", 0), 0u);
}

TEST_F(NotifyTest, ErrorWithoutAMenuSystemShowsNothingAndDoesNotThrow) {
    engine::DestroyNow(&system->GetSceneObject());
    // The two calls differ here: Error swallows the failure, while Message lets the exception
    // reach its caller.
    EXPECT_NO_THROW(Notify::Error("Button.OK"));
    EXPECT_EQ(Notify::current(), nullptr);
    EXPECT_THROW(Notify::Message("Button.OK"), std::exception);
}

TEST_F(NotifyTest, TheBackKeyDoesNothingWhileANoticeIsUp) {
    Notify::Message("Button.OK");
    EXPECT_FALSE(system->BackButtonActive());
}

} // namespace
