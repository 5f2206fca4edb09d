/*
 * Checks the shared dialog popup and the records that describe what it shows. A record is built by
 * chained setters and handed over by Display, which opens the popup or refills the one that is up.
 * A button press starts a close road: the popup goes, the record's action runs, and about half a
 * second later the Displaying flag is cleared if no other dialog is up. The fixture logs actions
 * by name and bug reports by text, so the tests can check which road ran, how often and in what
 * order.
 */
#include "ui/overlays/PopupMenu.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UICamera.h"
#include "ui/overlays/ConfirmPurchaseDialog.h"
#include "ui/overlays/ConfirmationDialog.h"
#include "ui/overlays/MigrationDialogService.h"
#include "ui/overlays/NoActonDialog.h"
#include "ui/overlays/OverlayFixture.h"
#include "ui/services/OnlineServices.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIOstrelSprite.h"
#include "ui/widgets/UIPriceTag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Module::UI::ConfirmationDialog;
using Module::UI::ConfirmPurchaseDialog;
using Module::UI::NoActonDialog;
using Module::UI::PopupMenu;
using Module::UI::UIOstrelButton;

// The bug-report form, recorded.
class RecordingOnlineServices : public UiOnlineServices {
public:
    std::vector<std::string> reports;
    void OpenBugReportWithMessage(const std::string& message) override { reports.push_back(message); }
};

class PopupMenuTest : public overlay_testing::OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        AddTemplate("MenuA", MenuTemplate("MenuA"));
        auto assets = std::make_unique<Module::UI::MenuAssets>();
        assets->Deserialize({{"menus", {"MenuA", "menu_PopupMenu"}}});
        engine::Resources::Adopt<Module::UI::MenuAssets>(Module::UI::MenuAssets::assetName, std::move(assets));
        // Installed by address and owned by the fixture, so TearDown has to uninstall it before
        // the fixture goes.
        UiOnlineServices::Install(&online);
        menu_testing::MenuA::Show();
        Step(30);
        TakeEvents();
    }
    void TearDown() override {
        UiOnlineServices::Install(nullptr);
        OverlayTest::TearDown();
    }

    // Records the named action when it runs.
    Callback<> Action(const std::string& name) {
        // The name is captured by value because the action runs long after the argument is gone.
        // Every run appends to the shared list, so the list also shows order and repeats.
        Callback<> action;
        action.Add(this, [this, name] { actions.push_back(name); });
        return action;
    }
    // Looks the instance up on every call, since a closed dialog is replaced by a new object. It
    // must not be used while none is open.
    static PopupMenu& Dialog() { return *PopupMenu::Instance(); }
    static void Press(const engine::Ref<UIOstrelButton>& button) { button->OnClickListener.Invoke(); }
    static bool Shown(const engine::Ref<UIOstrelButton>& button) { return button->GetSceneObject().ActiveSelf(); }
    // Returns the text as shown, so a record's key such as Button.OK reads OK here.
    static std::string LabelOf(const engine::Ref<UIOstrelButton>& button) { return button->label->Text(); }
    // Frames until the dialog's close road has run.
    static void Settle() { StepSeconds(0.6f); }

    RecordingOnlineServices online;
    std::vector<std::string> actions;
};

TEST_F(PopupMenuTest, RecordsFillTheirDefaults) {
    // The positive button is set twice: the later text replaces the earlier one, but both actions
    // stay and run in the order they were added. An empty text falls back to the default key.
    const auto confirm = ConfirmationDialog::Create("T", "M")
                             .SetPositiveButton("", Action("first"))
                             .SetPositiveButton("Button.BUY", Action("second"))
                             .SetNegativeButton("", {});
    EXPECT_EQ(confirm.Title(), "T");
    EXPECT_EQ(confirm.PositiveButtonText(), "Button.BUY");
    EXPECT_EQ(confirm.NegativeButtonText(), "Button.CANCEL");
    EXPECT_FALSE(confirm.CloseButtonActive());
    confirm.PositiveButtonEvent().Invoke();
    EXPECT_EQ(actions, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(ConfirmationDialog::Create("", "M").SetPositiveButton("").PositiveButtonText(), "Button.CONFIRM");
    // An empty title stays empty in a confirmation, while the information record below fills in
    // its own.
    EXPECT_EQ(ConfirmationDialog::Create("", "M").Title(), "");

    const NoActonDialog info("", "M");
    EXPECT_EQ(info.Title(), "Dialog.Title.Info");
    EXPECT_TRUE(info.PositiveButtonActive());
    EXPECT_EQ(info.PositiveButtonText(), "Button.OK");
    EXPECT_FALSE(info.NegativeButtonActive() || info.CloseButtonActive());

    const auto real = ConfirmPurchaseDialog::CreateConfirmRealPurchase("M", "$1.99");
    EXPECT_EQ(real.Title(), "Dialog.Title.ConfirmPurchase");
    // A real price has no in-game currency, which is marked by -1, and its text is kept as given.
    EXPECT_EQ(real.CurrencyType(), -1);
    EXPECT_EQ(real.PriceTag(), "$1.99");
    EXPECT_TRUE(real.IsPurchasable());
    const auto ingame = ConfirmPurchaseDialog::CreateIngamePurchase("T", "M", FundType::Gold, 12500);
    EXPECT_EQ(ingame.CurrencyType(), 1);
    // The record holds plain digits. Grouping comes later, when the price tag shows the amount.
    EXPECT_EQ(ingame.PriceTag(), "12500");
}

// Which values each record kind lets a caller set; the rest stay as constructed.
template <typename Record> constexpr bool SetsNegativeButton = requires(Record record) {
    record.SetNegativeButtonText("");
    record.SetNegativeButtonEvent(Callback<>());
};
template <typename Record> constexpr bool SetsNegativeActive = requires(Record record) {
    record.SetNegativeButtonActive(true);
};
template <typename Record> constexpr bool SetsCloseEvent = requires(Record record) {
    record.SetCloseButtonEvent(Callback<>());
};
template <typename Record> constexpr bool SetsCommonValues = requires(Record record) {
    record.SetTitle("");
    record.SetMessage("");
    record.SetPositiveButtonText("");
    record.SetPositiveButtonActive(true);
    record.SetCloseButtonActive(true);
    record.SetPositiveButtonEvent(Callback<>());
};
static_assert(SetsCommonValues<ConfirmationDialog> && SetsNegativeButton<ConfirmationDialog> &&
              SetsNegativeActive<ConfirmationDialog> && SetsCloseEvent<ConfirmationDialog>);
// An information dialog can switch its negative button on or off but cannot give it a text or an
// action.
static_assert(SetsCommonValues<NoActonDialog> && !SetsNegativeButton<NoActonDialog> &&
              SetsNegativeActive<NoActonDialog> && !SetsCloseEvent<NoActonDialog>);
// A purchase offers no setter at all for the negative button, but its close button can be given an
// action.
static_assert(SetsCommonValues<ConfirmPurchaseDialog> && !SetsNegativeButton<ConfirmPurchaseDialog> &&
              !SetsNegativeActive<ConfirmPurchaseDialog> && SetsCloseEvent<ConfirmPurchaseDialog>);

TEST_F(PopupMenuTest, ASetEventReplacesTheActionsAddedBefore) {
    auto confirm = ConfirmationDialog::Create("T", "M").SetPositiveButton("", Action("first"));
    // SetPositiveButton adds to the actions, whereas this setter drops those added before.
    confirm.SetPositiveButtonEvent(Action("replaced"));
    confirm.SetTitle("Dialog.Title.Info");
    confirm.PositiveButtonEvent().Invoke();
    EXPECT_EQ(actions, std::vector<std::string>{"replaced"});
    EXPECT_EQ(confirm.Title(), "Dialog.Title.Info");
}

TEST_F(PopupMenuTest, ThePositiveRoadClosesThenRunsTheActionAndClearsDisplaying) {
    EXPECT_FALSE(PopupMenu::Displaying());
    ConfirmationDialog::Create("Dialog.Title.Error", "Dialog.Msg.Unexpected")
        .SetPositiveButton("Button.OK", Action("ok"))
        .SetNegativeButton("", Action("cancel"))
        .Display();
    ASSERT_NE(PopupMenu::Instance(), nullptr);
    EXPECT_TRUE(PopupMenu::Displaying());
    EXPECT_EQ(Dialog().title->Text(), "ERROR");
    EXPECT_EQ(Dialog().message->Text(), "An unexpected error happened.");
    EXPECT_EQ(LabelOf(Dialog().buttonPositive), "OK");
    EXPECT_TRUE(Shown(Dialog().buttonPositive));
    EXPECT_FALSE(Shown(Dialog().buttonBuy));
    EXPECT_FALSE(Shown(Dialog().buttonClose));
    // The positive button is hovered as soon as the dialog is displayed, before any frame has run.
    EXPECT_EQ(engine::UICamera::HoveredObject(), &Dialog().buttonPositive->GetSceneObject());
    Step(30);

    Press(Dialog().buttonPositive);
    // The second press comes in the same frame, while the dialog still exists, so the close road
    // has to ignore a press once it has started.
    Press(Dialog().buttonPositive);
    // The press alone does not clear the flag; that waits for the end of the road.
    EXPECT_TRUE(PopupMenu::Displaying());
    Settle();
    EXPECT_EQ(PopupMenu::Instance(), nullptr);
    EXPECT_EQ(actions, std::vector<std::string>{"ok"}) << "a double tap runs the action once";
    EXPECT_FALSE(PopupMenu::Displaying());
}

// The service shows its confirmation through the same popup, so the dialog helpers work on it and
// its own query follows the popup's state.
TEST_F(PopupMenuTest, TheMigrationsConfirmationHasOneButtonAndIsDisplayedUntilItCloses) {
    Module::UI::MigrationDialogService migration;
    migration.ShowConfirmation("Dialog.Title.Error", "Dialog.Msg.Unexpected", "Button.OK");
    ASSERT_NE(PopupMenu::Instance(), nullptr);
    EXPECT_TRUE(migration.IsPopupDisplayed());
    EXPECT_EQ(LabelOf(Dialog().buttonPositive), "OK");
    EXPECT_FALSE(Shown(Dialog().buttonNegative));
    EXPECT_FALSE(Shown(Dialog().buttonClose));
    Step(30);

    Press(Dialog().buttonPositive);
    Settle();
    EXPECT_FALSE(migration.IsPopupDisplayed());
}

TEST_F(PopupMenuTest, ASecondRecordReplacesTheFirstInPlace) {
    ConfirmationDialog::Create("A", "a").SetPositiveButton("", Action("first")).Display();
    PopupMenu* first = PopupMenu::Instance();
    Step(30);
    // The first dialog is fully open and not closing, so this record takes over the same object.
    // The first record's action is dropped with it and never runs.
    ConfirmationDialog::Create("B", "b").SetPositiveButton("", Action("second")).SetCloseButton().Display();
    EXPECT_EQ(PopupMenu::Instance(), first);
    EXPECT_EQ(Dialog().title->Text(), "B");
    EXPECT_TRUE(Shown(Dialog().buttonClose));
    Press(Dialog().buttonPositive);
    Settle();
    EXPECT_EQ(actions, std::vector<std::string>{"second"});
}

TEST_F(PopupMenuTest, ARecordThatComesWhileTheDialogClosesIsShownAfterIt) {
    ConfirmationDialog::Create("A", "a").SetPositiveButton("", Action("first")).Display();
    Step(30);
    Press(Dialog().buttonPositive);
    // One frame puts the dialog inside its close road, with the first action still to come.
    Step();
    // The popup has to hold this record back until the first road has ended. Filling the closing
    // dialog with it at once would let the first press run the second action.
    ConfirmationDialog::Create("B", "b").SetPositiveButton("", Action("second")).Display();
    Settle();
    EXPECT_EQ(actions, std::vector<std::string>{"first"}) << "the late record's action waits for its own press";
    ASSERT_NE(PopupMenu::Instance(), nullptr);
    EXPECT_EQ(Dialog().title->Text(), "B");
    EXPECT_TRUE(PopupMenu::Displaying());
    Press(Dialog().buttonPositive);
    Settle();
    EXPECT_EQ(actions, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(PopupMenu::Displaying());
}

TEST_F(PopupMenuTest, AnActionThatOpensTheNextDialogKeepsDisplayingSet) {
    Callback<> next;
    // The next dialog opens from inside the first one's action, which runs after the first has
    // closed but before its flag is cleared.
    next.Add(this, [] { NoActonDialog::Display("B", "b"); });
    ConfirmationDialog::Create("A", "a").SetPositiveButton("", next).Display();
    Step(30);
    Press(Dialog().buttonPositive);
    Settle();
    ASSERT_NE(PopupMenu::Instance(), nullptr);
    EXPECT_TRUE(PopupMenu::Displaying());
    // Well past the half second after which the first dialog would clear the flag.
    StepSeconds(1.0f);
    EXPECT_TRUE(PopupMenu::Displaying()) << "the earlier dialog's check finds a dialog up";
}

TEST_F(PopupMenuTest, TheNegativeAndCloseRoadsShowTheMenuBeneathAgainThePositiveOnlyFreesIt) {
    struct Case {
        const char* road;
        // A pointer to member names the button and not an object, so one case table serves the new
        // dialog that each pass opens.
        engine::Ref<UIOstrelButton> PopupMenu::*button;
        bool shownAgain;
    };
    const Case cases[] = {{"positive", &PopupMenu::buttonPositive, false},
                          {"negative", &PopupMenu::buttonNegative, true},
                          {"close", &PopupMenu::buttonClose, true}};
    // The menu's show tween runs on game time, which the fixture has paused. Without this the menu
    // beneath would never become fully visible.
    engine::Time::SetTimeScale(1.0f);
    StepSeconds(0.5f);
    ASSERT_FLOAT_EQ(menu_testing::MenuA::Instance()->Panel->Alpha(), 1.0f) << "the menu beneath is fully shown";
    for (const Case& c : cases) {
        ConfirmationDialog::Create("A", "a")
            .SetPositiveButton("", {})
            .SetNegativeButton("", {})
            .SetCloseButton()
            .Display();
        Step(30);
        // Drops the events from opening the dialog, so a completed show of MenuA found below can
        // come only from the press.
        TakeEvents();
        Press(Dialog().*c.button);
        Settle();
        ASSERT_EQ(PopupMenu::Instance(), nullptr) << c.road;
        const std::vector<std::string> events = TakeEvents();
        const bool shownAgain = std::find(events.begin(), events.end(), "MenuA complete") != events.end();
        EXPECT_EQ(shownAgain, c.shownAgain) << c.road;
        // Input has to return to the menu on all three roads, including the positive one that does
        // not show it again.
        EXPECT_TRUE(menu_testing::MenuA::Instance()->IsInteractable()) << c.road;
    }
}

TEST_F(PopupMenuTest, CloseByCodeClearsDisplayingHalfASecondLater) {
    ConfirmationDialog::Create("A", "a").SetPositiveButton("", Action("ok")).Display();
    Step(30);
    // Closing by code runs no action and removes the dialog within a frame, but the flag keeps its
    // delay: still set at about 0.45 s, cleared by about 0.55 s.
    PopupMenu::Close();
    Step();
    EXPECT_EQ(PopupMenu::Instance(), nullptr);
    StepSeconds(0.45f);
    EXPECT_TRUE(PopupMenu::Displaying());
    StepSeconds(0.1f);
    EXPECT_FALSE(PopupMenu::Displaying());
    EXPECT_TRUE(actions.empty());
}

TEST_F(PopupMenuTest, TheBackKeyTakesOnlyTheCloseRoad) {
    NoActonDialog::Display("A", "a");
    Step(30);
    // This dialog has no close button, so the back key has no road to take and the positive button
    // is the way out.
    PressBack();
    Step(30);
    EXPECT_NE(PopupMenu::Instance(), nullptr) << "an information dialog ignores the back key";
    Press(Dialog().buttonPositive);
    Settle();
    EXPECT_EQ(PopupMenu::Instance(), nullptr);
    EXPECT_TRUE(menu_testing::MenuA::IsActive());

    ConfirmationDialog::Create("B", "b").SetPositiveButton("", Action("ok")).SetCloseButton(Action("closed")).Display();
    Step(30);
    // With a close button present the key acts as a press on it: the close action runs and the
    // positive one does not.
    PressBack();
    Settle();
    EXPECT_EQ(PopupMenu::Instance(), nullptr);
    EXPECT_EQ(actions, std::vector<std::string>{"closed"});
}

TEST_F(PopupMenuTest, TheNegativeButtonTakesThePositivePlaceOrSitsLeftOfIt) {
    ConfirmationDialog::Create("A", "a").SetNegativeButton("", Action("no")).Display();
    const engine::Vector3 positivePlace = Dialog().buttonPositive->GetTransform().Position();
    EXPECT_FALSE(Shown(Dialog().buttonPositive));
    EXPECT_EQ(LabelOf(Dialog().buttonNegative), "CANCEL");
    // With no positive button shown, the negative one moves to its place instead of leaving a gap.
    EXPECT_EQ(Dialog().buttonNegative->GetTransform().Position().x, positivePlace.x);
    // Removes the dialog so that the two-button layout is measured on a new one, not on one whose
    // negative button has been moved.
    PopupMenu::Close();
    Step();

    ConfirmationDialog::Create("A", "a").SetPositiveButton("", {}).SetNegativeButton("", {}).Display();
    Step();
    // Corner 0 gives the left and lower edge of a sprite and corner 2 the right edge, so their x
    // difference is its width in world units.
    const auto positive = Dialog().buttonPositive->sprite->WorldCorners();
    const auto negative = Dialog().buttonNegative->sprite->WorldCorners();
    const float width = positive[2].x - positive[0].x;
    // World units per UI unit, whatever scale the show animation is at.
    const float unit = width / static_cast<float>(Dialog().buttonPositive->sprite->Width());
    EXPECT_NEAR(negative[2].x - negative[0].x, width, 0.01f);
    // The gap runs from the negative button's right edge to the positive one's left edge. For
    // example, a 200 unit sprite that is 0.5 wide in the world gives 0.0025 per unit, and a world
    // gap of 0.05 is then 20 units.
    EXPECT_NEAR((positive[0].x - negative[2].x) / unit, 20.0f, 0.01f);
    EXPECT_NEAR(negative[0].y, positive[0].y, 0.01f);
}

TEST_F(PopupMenuTest, APurchaseAlwaysHasACloseButtonAndShowsItsPrice) {
    // The record never asks for a close button, yet one is shown. The buy button, which carries
    // the price tag, takes the part of the plain positive button.
    ConfirmPurchaseDialog::CreateConfirmRealPurchase("a", "$1.99").SetPositiveButton("Button.BUY", {}).Display();
    EXPECT_TRUE(Shown(Dialog().buttonBuy));
    EXPECT_FALSE(Shown(Dialog().buttonPositive));
    EXPECT_TRUE(Shown(Dialog().buttonClose));
    Module::UI::UIPriceTag* tag = Dialog().buttonBuy->priceTag.Get();
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->priceLabel->Text(), "$1.99");
    EXPECT_EQ(tag->CurrentCurrencyIcon(), nullptr);

    // The dialog is still up, so it is refilled in place and the tag pointer taken above stays
    // valid. The amount 2500 is shown grouped, and the gold icon replaces the empty one of a real
    // price.
    ConfirmPurchaseDialog::CreateIngamePurchase("T", "a", FundType::Gold, 2500).SetPositiveButton("", {}).Display();
    EXPECT_EQ(tag->priceLabel->Text(), "2,500");
    EXPECT_EQ(tag->CurrentCurrencyIcon(), tag->goldIcon.Get());
}

TEST_F(PopupMenuTest, TheErrorDialogOffersABugReport) {
    PopupMenu::ShowErrorDialog();
    ASSERT_NE(PopupMenu::Instance(), nullptr);
    EXPECT_EQ(Dialog().message->Text(), "An unexpected error happened.Would you like to send us a report?");
    EXPECT_TRUE(Shown(Dialog().buttonClose));
    Step(30);
    Press(Dialog().buttonPositive);
    Settle();
    // The report form opens from the positive action, so it is there only after the close road has
    // run.
    ASSERT_EQ(online.reports.size(), 1u);
    EXPECT_EQ(online.reports[0].rfind("Something went wrong: Dialog.Msg.Unexpected", 0), 0u)
        << "the report names the message key itself";

    // The last argument delays the dialog: nothing is up at 1.45 s, and it is open at 1.55 s. When
    // a second text is given, the report quotes that text instead of the message key.
    PopupMenu::ShowErrorDialog("Net.Error", "HTTP 500", 1.5f);
    StepSeconds(1.45f);
    EXPECT_EQ(PopupMenu::Instance(), nullptr);
    StepSeconds(0.1f);
    ASSERT_NE(PopupMenu::Instance(), nullptr);
    Step(30);
    Press(Dialog().buttonPositive);
    Settle();
    EXPECT_EQ(online.reports.back().rfind("Something went wrong: HTTP 500", 0), 0u);
}

TEST_F(PopupMenuTest, TextsFromOutsideAreShownLiterally) {
    // The title is a key of the text table and keeps its markup, while the message is not and is
    // shown as it came. The choice is made per label, not per dialog.
    NoActonDialog::Display("Dialog.Title.Error", "[b]Maintenance[/b] until 10:00");
    EXPECT_FALSE(Dialog().message->SupportEncoding());
    EXPECT_EQ(Dialog().message->Text(), "[b]Maintenance[/b] until 10:00");
    EXPECT_TRUE(Dialog().title->SupportEncoding());
}

TEST_F(PopupMenuTest, ADialogTakesTheInputOverALockedScreen) {
    // The lock is a static member shared by the buttons. Display has to release it at once, before
    // any frame, so that the dialog on top can be answered.
    UIOstrelButton::Locked = true;
    NoActonDialog::Display("A", "a");
    EXPECT_FALSE(UIOstrelButton::Locked);
}

} // namespace
