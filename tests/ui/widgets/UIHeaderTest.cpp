/*
 * Tests the funds header and the fuel and gift box buttons that go with it. The widgets are built
 * from JSON templates. A test then changes the shared player inventory, raises a PlayerDB event or
 * calls the widget, steps time and reads labels, active flags and alpha. An earn event carries the
 * amount to count from, while the amount to count to is read from the inventory, so a test writes
 * the inventory first. The cash icons come from a pool that is emptied by flights and refilled as
 * they land.
 */
#include "../menus/MenuFixture.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerInventoryData.h"
#include "data/settings/DefaultSettings.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIPanel.h"
#include "foundation/time/UTCTime.h"
#include "foundation/utils/HierarchyUtil.h"
#include "ui/localization/StringUtil.h"
#include "ui/widgets/HeaderFuelButton.h"
#include "ui/widgets/HeaderGiftBoxButton.h"
#include "ui/widgets/UIHeader.h"
#include "ui/widgets/UIHighlightButton.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UITimerCountDown.h"

#include <gtest/gtest.h>

namespace {

using Module::UI::HeaderFuelButton;
using Module::UI::HeaderGiftBoxButton;
using Module::UI::UIHeader;

// An empty menu for the fuel button to open. It is registered under TypeName, and the fuel
// button's template names it in refillMenu, so the two strings have to match.
class FuelRefillTestMenu : public menu_testing::RecordingMenu<FuelRefillTestMenu, Module::UI::Main> {
public:
    static constexpr const char* TypeName = "FuelRefillTestMenu";
};

// Builds the JSON of one template node. The default empty arrays give a bare object with no
// components and no children, which is enough for a marker or an animation target.
engine::Json Child(const std::string& name, engine::Json components = engine::Json::array(),
                   engine::Json children = engine::Json::array()) {
    return {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}

engine::Json Label(const std::string& name) {
    return Child(name, engine::Json::array({{{"type", "UIOstrelLabel"}}}));
}

class UIHeaderTest : public menu_testing::MenuTest {
protected:
    // The icon templates have to exist before MakeHeader, because the header's data refers to them
    // by name. The inventory is filled here too, since the labels are written when the header is
    // enabled. Each fund gets a different amount, so a label showing the wrong fund would be
    // noticed.
    void SetUp() override {
        MenuTest::SetUp();
        engine::ComponentRegistry::Register<FuelRefillTestMenu>(FuelRefillTestMenu::TypeName);
        InstallMenus({{"FuelRefillTestMenu", {{"AnimDuration", 0}}}});
        AddTemplate("icon_Cash", Child("CashIcon"));
        AddTemplate("icon_Gold", Child("GoldIcon"));
        PlayerInventoryData& inventory = PlayerDB::Inventory();
        inventory.cash = 12345;
        inventory.gold = 1500;
        inventory.credits = 7;
    }

    // Builds a header whose label and target children carry the names its data and the tests look
    // up. With animated set, earns send icons flying; the tests that pass false look at counting
    // and fading alone.
    UIHeader& MakeHeader(bool animated) {
        engine::Json data = Child("Header",
                                  engine::Json::array({{{"type", "UIPanel"}},
                                                       {{"type", "UIHeader"},
                                                        {"animated", animated},
                                                        {"cashPrefab", "icon_Cash"},
                                                        {"goldPrefab", "icon_Gold"},
                                                        {"cashAnimTarget", "CashTarget"},
                                                        {"goldAnimTarget", "GoldTarget"}}}),
                                  engine::Json::array({Label("Cash"), Label("Gold"), Label("Credits"), Label("Title"),
                                                       Child("CashTarget"), Child("GoldTarget")}));
        AddTemplate("ui_Header", data);
        UIHeader& made = OstrelLib::Utils::HierarchyUtil::Create<UIHeader>(*engine::Prefab::Load("ui_Header"),
                                                                           system->RootTransform());
        // Moved away from the header's origin, so the cash icons get a target at a place of its
        // own. The Step then runs a frame before a test reads the header.
        made.GetTransform().Find("CashTarget")->SetLocalPosition({300.0f, 200.0f, 0.0f});
        Step();
        return made;
    }

    static std::string Text(UIHeader& header, const char* label) {
        return header.GetTransform().Find(label)->GetSceneObject().GetComponent<UIOstrelLabel>()->Text();
    }

    // Counts the active cash icons directly under the header. Icons waiting in the pool are
    // inactive and so are left out, as are gold icons.
    static int FlyingIcons(UIHeader& header) {
        int flying = 0;
        for (const engine::Transform* child : header.GetTransform().Children()) {
            const std::string& name = child->GetSceneObject().Name();
            // rfind with position 0 can match at the start of the name alone, so this is a prefix
            // test and a suffix on a copy's name does no harm.
            if (name.rfind("CashIcon", 0) == 0 && child->GetSceneObject().ActiveSelf()) {
                ++flying;
            }
        }
        return flying;
    }
};

TEST_F(UIHeaderTest, AnEarnWhileHiddenWritesTheLabelsAtOnceCashGroupedTheOthersPlain) {
    UIHeader& header = MakeHeader(true);
    EXPECT_EQ(Text(header, "Gold"), StringUtil::ToCurrency(1500)) << "enabling writes every counter grouped";
    // With the header inactive there is nothing to animate, so the labels are read straight after
    // the call, with no step between.
    header.GetSceneObject().SetActive(false);
    PlayerDB::Inventory().gold = 2500;
    header.OnEarnFunds(FundType::Gold, 1500, {}, 0.0f);
    EXPECT_EQ(Text(header, "Cash"), StringUtil::ToCurrency(12345));
    EXPECT_EQ(Text(header, "Gold"), "2500");
    EXPECT_EQ(Text(header, "Credits"), "7");
    EXPECT_EQ(FlyingIcons(header), 0);
}

TEST_F(UIHeaderTest, AnAnimatedEarnCountsAfterTheFirstIconStepWhileFiveIconsLandOneStepApart) {
    UIHeader& header = MakeHeader(true);
    ASSERT_EQ(header.Queue(FundType::Cash).size(), 5U);
    // The inventory already holds the new total when the event is raised, and the event brings the
    // old one. The label therefore has to run from 12345 up to 12445.
    PlayerDB::Inventory().cash = 12445;
    PlayerDB::OnEarnCurrency.Invoke(FundType::Cash, 12345, engine::Vector3{-100.0f, 0.0f, 0.0f}, 0.0f);
    EXPECT_EQ(FlyingIcons(header), 5);
    EXPECT_EQ(header.Queue(FundType::Cash).size(), 0U);

    StepSeconds(0.125f);
    EXPECT_EQ(Text(header, "Cash"), StringUtil::ToCurrency(12345)) << "the count starts 0.142 s late";
    EXPECT_EQ(FlyingIcons(header), 5);
    // Landings at 0.142, 0.284, 0.426, 0.568 and 0.710 s.
    const float landings[] = {0.142f, 0.284f, 0.426f, 0.568f, 0.710f};
    float now = 0.125f;
    for (int landed = 1; landed <= 5; ++landed) {
        // Steps to 0.02 s past each landing. The first pass steps 0.142 + 0.02 - 0.125 = 0.037 s,
        // and the second 0.304 - 0.162 = 0.142 s, so exactly one more icon has landed at each
        // check.
        StepSeconds(landings[landed - 1] + 0.02f - now);
        now = landings[landed - 1] + 0.02f;
        EXPECT_EQ(FlyingIcons(header), 5 - landed) << "after " << now << " s";
    }
    StepSeconds(0.2f);
    EXPECT_EQ(Text(header, "Cash"), StringUtil::ToCurrency(12445));
    EXPECT_EQ(header.Queue(FundType::Cash).size(), 5U) << "every icon is back in the pool";
}

TEST_F(UIHeaderTest, AnEarnWhileEveryIconFliesFliesNoneButStillCounts) {
    UIHeader& header = MakeHeader(true);
    // These earns leave the inventory unchanged at 12345. They serve to use up the icons, so the
    // label moves only with the later change to 20000.
    for (int earn = 0; earn < 5; ++earn) {
        PlayerDB::OnEarnCurrency.Invoke(FundType::Cash, 12345, engine::Vector3{}, 0.0f);
    }
    EXPECT_EQ(FlyingIcons(header), 5);
    PlayerDB::Inventory().cash = 20000;
    PlayerDB::OnEarnCurrency.Invoke(FundType::Cash, 12345, engine::Vector3{}, 0.0f);
    EXPECT_EQ(FlyingIcons(header), 5) << "the sixth earn finds the pool empty";
    // The last of five landings comes at 0.710 s, so after 0.8 s the pool has to be full again.
    StepSeconds(0.8f);
    EXPECT_EQ(Text(header, "Cash"), StringUtil::ToCurrency(20000));
    EXPECT_EQ(header.Queue(FundType::Cash).size(), 5U);
}

TEST_F(UIHeaderTest, OtherKindsNeitherCountNorFlyAndASpendRewritesItsLabel) {
    UIHeader& header = MakeHeader(true);
    const std::string cash = Text(header, "Cash");
    for (FundType kind : {FundType::Bundle, FundType::Fuel}) {
        PlayerDB::OnEarnCurrency.Invoke(kind, 0, engine::Vector3{}, 0.0f);
    }
    // Longer than a whole flight with its count, so a late start would also show up in the label
    // or the pool.
    StepSeconds(1.0f);
    EXPECT_EQ(Text(header, "Cash"), cash);
    EXPECT_EQ(header.Queue(FundType::Cash).size(), 5U);

    PlayerDB::Inventory().credits = 3;
    // This event names the kind of fund and no amount, so the header has to fetch the new value
    // from the inventory.
    PlayerDB::OnFundChange.Invoke(FundType::Credits);
    EXPECT_EQ(Text(header, "Credits"), "3");
    PlayerDB::Inventory().gold = 12000;
    PlayerDB::OnFundChange.Invoke(FundType::Gold);
    EXPECT_EQ(Text(header, "Gold"), StringUtil::ToCurrency(12000));
}

TEST_F(UIHeaderTest, ANegativeStartCountsFromAPlainLabelAndFromZeroForAGroupedOne) {
    UIHeader& header = MakeHeader(false);
    header.GetTransform().Find("Credits")->GetSceneObject().GetComponent<UIOstrelLabel>()->SetTextRaw("40");
    PlayerDB::Inventory().credits = 80;
    // A start of -1 means that the count begins at what the label shows now. From 40 to 80, half
    // way is (40 + 80) / 2 = 60.
    header.CountFunds(FundType::Credits, -1, 0.0f);
    StepSeconds(0.25f);
    EXPECT_EQ(Text(header, "Credits"), "60") << "half way from the label's 40";

    // The comma keeps this text from being read as a number, so the count starts at 0 and is at
    // 5000 half way. Had it been read as 10000, start and end would be equal and the label would
    // stay put.
    header.GetTransform().Find("Cash")->GetSceneObject().GetComponent<UIOstrelLabel>()->SetTextRaw("10,000");
    PlayerDB::Inventory().cash = 10000;
    header.CountFunds(FundType::Cash, -1, 0.0f);
    StepSeconds(0.25f);
    EXPECT_EQ(Text(header, "Cash"), StringUtil::ToCurrency(5000)) << "half way from 0";
}

TEST_F(UIHeaderTest, TheHeaderFadesOutAndBackIn) {
    UIHeader& header = MakeHeader(false);
    header.Hide(0.1f);
    // The fade out is complete before Show is called, so the fade in has to climb the whole way
    // from 0.
    StepSeconds(0.35f);
    EXPECT_FLOAT_EQ(header.Widget()->Alpha(), 0.0f);
    header.Show();
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(header.Widget()->Alpha(), 1.0f);
}

class HeaderButtonsTest : public UIHeaderTest {
protected:
    // Builds a fuel button with a value label, a full marker and a countdown. The caller picks the
    // parent, which matters because a button placed inside the refill menu acts differently on a
    // click.
    HeaderFuelButton& MakeFuelButton(engine::Transform* parent) {
        engine::Json data = Child(
            "Fuel", engine::Json::array({{{"type", "HeaderFuelButton"}, {"refillMenu", "FuelRefillTestMenu"}}}),
            engine::Json::array(
                {Label("Value"), Child("Full"),
                 Child("Timer", engine::Json::array({{{"type", "UIOstrelLabel"}}, {{"type", "UITimerCountDown"}}}))}));
        AddTemplate("ui_Fuel", data);
        return OstrelLib::Utils::HierarchyUtil::Create<HeaderFuelButton>(*engine::Prefab::Load("ui_Fuel"), parent);
    }
    static bool Shown(HeaderFuelButton& button, const char* child) {
        return button.GetTransform().Find(child)->GetSceneObject().ActiveSelf();
    }
};

TEST_F(HeaderButtonsTest, TheFuelButtonShowsFuelOverCapacityWithTheRefillCountdownOrTheFullMarker) {
    DefaultSettings::Instance().minFuelCapacity = 5;
    PlayerInventoryData& inventory = PlayerDB::Inventory();
    inventory.SetFullFuelCapacity(5);
    inventory.SetFuel(3);
    // A refill time 90 s ahead gives the countdown something to run towards. Fuel, capacity and
    // time are set before the button is made, so its first display already has them.
    inventory.nextFuelTime = UTCTime::Time() + 90;
    HeaderFuelButton& button = MakeFuelButton(system->RootTransform());
    Step();
    EXPECT_EQ(button.currentVal->Text(), "3/5");
    EXPECT_FALSE(Shown(button, "Full"));
    EXPECT_TRUE(Shown(button, "Timer"));
    EXPECT_TRUE(button.timer->TimerRunning());

    // Fuel goes from 3 to 5 with neither a step nor a CheckFuel call, so the button has to follow
    // the inventory's change by itself.
    inventory.Refuel(2);
    EXPECT_EQ(button.currentVal->Text(), "5/5");
    EXPECT_TRUE(Shown(button, "Full"));
    EXPECT_FALSE(Shown(button, "Timer")) << "a full tank hides the countdown";

    inventory.SetFuel(4);
    // Fuel at 4 of 5 is not full, so the past refill time alone can be what hides the countdown.
    // The time is a plain field written after SetFuel, hence the explicit CheckFuel.
    inventory.nextFuelTime = UTCTime::Time() - 1;
    button.CheckFuel();
    EXPECT_FALSE(Shown(button, "Timer")) << "no refill ahead: no countdown";
}

TEST_F(HeaderButtonsTest, TheFuelButtonOpensTheRefillMenuExceptFromInsideIt) {
    HeaderFuelButton& button = MakeFuelButton(system->RootTransform());
    Step();
    button.ButtonClick();
    Step();
    ASSERT_NE(FuelRefillTestMenu::Instance(), nullptr);
    // Throws away the events of the first opening, so that the later check for an empty list
    // speaks of the second click alone.
    TakeEvents();

    // Placed under the open menu's transform, which is how the button can tell that it is inside
    // that menu.
    HeaderFuelButton& inside = MakeFuelButton(&FuelRefillTestMenu::Instance()->GetTransform());
    Step();
    inside.ButtonClick();
    Step();
    EXPECT_TRUE(TakeEvents().empty()) << "the open menu is not shown again";
    EXPECT_EQ(system->GetMenuCount(), 1);
}

TEST_F(HeaderButtonsTest, AGiftBoxArrivalHidesTheMenuShowsTheBoxAndHoldsTheTutorialPointer) {
    engine::Json data =
        Child("Gift", engine::Json::array({{{"type", "HeaderGiftBoxButton"}}}),
              engine::Json::array({Child("Menu", engine::Json::array({{{"type", "UIPanel"}}})), Child("AnimatedBox")}));
    AddTemplate("ui_Gift", data);
    // Has to be set before the prefab is created: the arrival starts as the button is enabled, and
    // a flag set later would miss that moment.
    HeaderGiftBoxButton::SetAnimateGiftBox(true);
    engine::Prefab& prefab = *engine::Prefab::Load("ui_Gift");
    auto& gift = OstrelLib::Utils::HierarchyUtil::Create<HeaderGiftBoxButton>(prefab, system->RootTransform());
    engine::SceneObject& box = gift.GetTransform().Find("AnimatedBox")->GetSceneObject();
    // Hidden by the test once the arrival has begun, so when the box turns active later, the
    // running animation did it.
    box.SetActive(false);
    EXPECT_TRUE(HeaderGiftBoxButton::IsAnimating) << "a pending arrival plays when the button is enabled";
    EXPECT_FALSE(gift.CanShow());
    EXPECT_FLOAT_EQ(gift.menu->Alpha(), 0.0f);
    // Counted from creation, the checks fall at 0.3 s with the box still hidden, 0.4 s with it
    // shown, 1.45 s with the arrival over and the pointer allowed again, and 1.70 s with the menu
    // back at full alpha.
    StepSeconds(0.3f);
    EXPECT_FALSE(box.ActiveSelf());
    StepSeconds(0.1f);
    EXPECT_TRUE(box.ActiveSelf());
    StepSeconds(1.05f);
    EXPECT_FALSE(HeaderGiftBoxButton::IsAnimating);
    EXPECT_FALSE(HeaderGiftBoxButton::AnimateGiftBox());
    EXPECT_TRUE(gift.CanShow());
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(gift.menu->Alpha(), 1.0f);
}

} // namespace
