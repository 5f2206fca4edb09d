/*
 * Tests when a highlight button shows its hand or frame, and when it locks the other buttons.
 * Rules in the settings say how often each action is required or hinted, and the player's data
 * records what was done. A Highlight request first waits, then checks the rule, the overlays and
 * the button itself before it shows anything. The button now pointed at and the required one are
 * static, so one button's request affects the others.
 */
#include "ButtonFixture.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerMiscData.h"
#include "data/settings/DefaultSettings.h"
#include "engine/core/Json.h"
#include "engine/time/Time.h"
#include "ui/overlays/PopupBase.h"
#include "ui/widgets/UIHighlightButton.h"

#include <gtest/gtest.h>

namespace {

using Module::UI::UIHighlightButton;
using Module::UI::UIOstrelButton;
using Action = RequiredAction::Action;

class UIHighlightButtonTest : public ButtonFixture {
protected:
    void SetUp() override {
        ButtonFixture::SetUp();
        // Progress is shared player data, so it is emptied first and each rule starts with no
        // showings or clicks counted.
        PlayerDB::Misc().requiredActions = {};
        // Race: required once; Upgrade: shown twice, never required; Repair: neither any more.
        DefaultSettings::Instance().Deserialize(engine::Json::parse(R"({"requiredActions": [
            {"action": 3, "requireTimes": 1, "showTimes": 0},
            {"action": 1, "requireTimes": -1, "showTimes": 2},
            {"action": 0, "requireTimes": -1, "showTimes": 1}]})"));
        // Repair allows one showing, and this single completion uses it up.
        PlayerDB::Misc().RequiredActionDone(static_cast<std::int32_t>(Action::Repair));
    }

    // Adds a button with its hand and, if wanted, a frame, both hidden so that a later active flag
    // comes from a highlight. FrameShown reads through the frame pointer, so it may be called only
    // on a button made with withFrame true.
    UIHighlightButton& Highlightable(const char* name, engine::Vector2 position, bool withFrame) {
        UIHighlightButton& button = AddButton<UIHighlightButton>(name, position);
        button.hand = &AddChild(button.GetSceneObject(), "Hand");
        if (withFrame) {
            button.frame = &AddChild(button.GetSceneObject(), "Frame");
            button.frame->SetActive(false);
        }
        button.hand->SetActive(false);
        return button;
    }
    static bool HandShown(const UIHighlightButton& button) { return button.hand->ActiveSelf(); }
    static bool FrameShown(const UIHighlightButton& button) { return button.frame->ActiveSelf(); }
};

TEST_F(UIHighlightButtonTest, APointerShowsAfterTwoTenthsOfRealTimeThenTheRestOfTheDelayInGameTime) {
    UIHighlightButton& button = Highlightable("General", {0.0f, 0.0f}, false);
    engine::Time::SetTimeScale(0.5f);
    button.Highlight(0.5f); // 0.2 s real, then 0.3 s of game time = 0.6 s real
    // The wait ends at 0.2 + 0.3 / 0.5 = 0.8 s, and the checks at 0.76 s and 0.84 s lie on either
    // side of it. A delay wholly in real time would end at 0.5 s, and one wholly in game time at
    // 1.0 s.
    Wait(0.76f);
    EXPECT_FALSE(HandShown(button));
    Wait(0.08f);
    EXPECT_TRUE(HandShown(button));
    EXPECT_EQ(UIHighlightButton::instance.Get(), &button);

    UIHighlightButton& quick = Highlightable("Quick", {200.0f, 0.0f}, false);
    quick.Highlight(0.0f);
    // Even a zero delay keeps the 0.2 s of real time, so the checks are at 0.18 s and 0.22 s.
    Wait(0.18f);
    EXPECT_FALSE(HandShown(quick));
    Wait(0.04f);
    EXPECT_TRUE(HandShown(quick));
    EXPECT_FALSE(HandShown(button)) << "the earlier pointer's hand goes";
}

TEST_F(UIHighlightButtonTest, ARequiredActionLocksEveryOtherButtonUntilItIsClicked) {
    UIHighlightButton& race = Highlightable("Race", {0.0f, 0.0f}, true);
    UIOstrelButton& other = AddButton("Other", {-300.0f, 0.0f});
    int& otherClicks = Clicks(other);
    race.Highlight(Action::Race, 0.0f);
    Wait(0.3f);
    EXPECT_EQ(UIOstrelButton::requiredButton.Get(), &race);
    EXPECT_TRUE(HandShown(race));
    EXPECT_FALSE(FrameShown(race)) << "a required button shows its frame only with showFrame";
    Tap({-300.0f, 0.0f});
    Wait(0.2f);
    EXPECT_EQ(otherClicks, 0);
    // Clicking the required button completes the Race action and clears the required button, and
    // with that the lock on the others.
    Tap({0.0f, 0.0f});
    Wait(0.2f);
    EXPECT_EQ(UIOstrelButton::requiredButton.Get(), nullptr);
    EXPECT_FALSE(HandShown(race));
    Tap({-300.0f, 0.0f});
    Wait(0.2f);
    EXPECT_EQ(otherClicks, 1);
    race.Highlight(0.0f);
    Wait(0.3f);
    EXPECT_FALSE(HandShown(race)) << "a done Race action shows nothing until its rule is asked again";
    race.Highlight(Action::Race, 0.0f);
    Wait(0.3f);
    EXPECT_FALSE(HandShown(race)) << "the rule says it is done";
}

TEST_F(UIHighlightButtonTest, AHintNotRequiredShowsTheFrameOrTheHandAndAGeneralOneStaysHighlightable) {
    UIHighlightButton& upgrade = Highlightable("Upgrade", {0.0f, 0.0f}, true);
    upgrade.Highlight(Action::Upgrade, 0.0f);
    Wait(0.3f);
    EXPECT_EQ(UIOstrelButton::requiredButton.Get(), nullptr);
    EXPECT_TRUE(FrameShown(upgrade));
    EXPECT_FALSE(HandShown(upgrade)) << "with a frame, a hint that is not required shows no hand";
    UIHighlightButton::Close();
    EXPECT_TRUE(FrameShown(upgrade)) << "Close keeps the frame";
    UIHighlightButton::Close(true);
    EXPECT_FALSE(FrameShown(upgrade));

    UIHighlightButton& general = Highlightable("General", {300.0f, 0.0f}, false);
    // Clicked before it is highlighted: a button with no action has nothing to complete, so unlike
    // the Race button above it can still show its hand.
    Tap({300.0f, 0.0f});
    Wait(0.2f);
    general.Highlight(0.0f);
    Wait(0.3f);
    EXPECT_TRUE(HandShown(general));
}

TEST_F(UIHighlightButtonTest, ARuleThatNeedsNoMoreShowingsShowsNothing) {
    UIHighlightButton& repair = Highlightable("Repair", {0.0f, 0.0f}, false);
    repair.Highlight(Action::Repair, 0.0f);
    Wait(0.3f);
    EXPECT_FALSE(HandShown(repair));
    EXPECT_EQ(UIHighlightButton::instance.Get(), nullptr);
}

TEST_F(UIHighlightButtonTest, APointerWaitsForAnOverlayAndForItsButtonToBeActive) {
    UIHighlightButton& button = Highlightable("General", {0.0f, 0.0f}, false);
    engine::SceneObject& overlay = engine::SceneObject::Create("Cover");
    // An active PopupBase is enough to count as an overlay.
    overlay.AddComponent<Module::UI::PopupBase>();
    button.Highlight(0.0f);
    Wait(0.5f);
    EXPECT_FALSE(HandShown(button));
    overlay.SetActive(false);
    // The request kept waiting behind the overlay, so two frames' worth of time is enough and the
    // 0.2 s do not start again.
    Wait(0.04f);
    EXPECT_TRUE(HandShown(button));

    UIHighlightButton& hidden = Highlightable("Hidden", {300.0f, 0.0f}, false);
    hidden.GetSceneObject().SetActive(false);
    hidden.Highlight(0.0f);
    // The checks run and fail during this wait. The request is then gone, which is why activating
    // the button afterwards brings nothing back.
    Wait(0.3f);
    hidden.GetSceneObject().SetActive(true);
    Wait(0.3f);
    EXPECT_FALSE(HandShown(hidden)) << "a button inactive when the request's checks ran shows nothing";
}

} // namespace
