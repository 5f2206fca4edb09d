/*
 * Checks how an OpenMenuButton opens different menus: at once, behind a loading cover, under the
 * button lock, or not at all. The fixture registers a recording menu per opener and installs fake
 * mode, store and garage services whose fields a test changes before it clicks. Button builds a
 * button from a template, ButtonClick starts the opener, and the tests step time to see when the
 * menu, cover and lock appear and go.
 */
#include "ui/widgets/OpenMenuButton.h"

#include "data/PlayerDB.h"
#include "data/dailyrewards/DB.h"
#include "data/records/PlayerCarsData.h"
#include "data/records/PlayerMessages.h"
#include "data/services/StoreServices.h"
#include "engine/core/SceneObject.h"
#include "foundation/utils/HierarchyUtil.h"
#include "support/LogCapture.h"
#include "ui/overlays/LoadingCover.h"
#include "ui/overlays/OverlayFixture.h"
#include "ui/services/GarageServices.h"
#include "ui/services/ModeServices.h"
#include "ui/services/StoreServices.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Module::UI::LoadingCover;
using Module::UI::OpenMenuButton;
using Module::UI::UIOstrelButton;
using Opener = OpenMenuButton::Opener;

// Declares a separate class for each menu, so each has its own Instance. The class name is also
// its TypeName, which has to match the names used in InstallMenus and in the button's openMenu
// field.
#define OPENED_MENU(Name)                                                                                              \
    class Name : public menu_testing::RecordingMenu<Name, Module::UI::Main> {                                          \
    public:                                                                                                            \
        static constexpr const char* TypeName = #Name;                                                                 \
    }

OPENED_MENU(StoreTestMenu);
OPENED_MENU(CornerTestMenu);
OPENED_MENU(TrophiesTestMenu);
OPENED_MENU(RewardsTestMenu);
OPENED_MENU(GarageTestMenu);
OPENED_MENU(MessagesTestMenu);
OPENED_MENU(PlainTestMenu);

// The collections, loaded once asked for (a frame later), or failing to load.
class Collections : public UiModeServices {
public:
    // The collections count as loaded by default, so a test that wants the loading path erases the
    // one it needs.
    std::set<ModeSettings> loaded = {ModeSettings::CarParts, ModeSettings::Trophies, ModeSettings::Avatars,
                                     ModeSettings::Countries};
    bool failing = false;
    int loads = 0;
    bool SettingsLoaded(ModeSettings which) override { return loaded.count(which) > 0; }
    void LoadSettings(ModeSettings which) override {
        if (failing) {
            // Thrown before the insert below, so a failed collection also stays unloaded.
            throw std::runtime_error("the collection asset is broken");
        }
        ++loads;
        loaded.insert(which);
    }
};

class Store : public UiStoreServices {
public:
    bool ready = true;
    bool initializes = true;
    // The calls in the order they arrive. Tests compare the whole list, so an additional, missing
    // or reordered call fails them.
    std::vector<std::string> calls;
    bool StoreReady() override { return ready; }
    // Finishes with the preset result without waiting for anything, so the delays seen in the
    // store tests come from the button's own steps.
    engine::Task<bool> InitializeStore(bool inBackground) override {
        calls.push_back(inBackground ? "init background" : "init");
        co_return initializes;
    }
    void ShowStoreErrorMessage(const std::string& location) override { calls.push_back("error " + location); }
    void SetStoreDefaultFund(FundType fund) override { calls.push_back("fund " + std::to_string(int(fund))); }
    void SetStoreOffers(bool offers) override { calls.push_back(offers ? "offers" : "no offers"); }
};

class Garage : public UiGarageServices {
public:
    std::vector<Module::Cars::CarGroup> opened;
    // Only notes the group asked for; no menu is opened through this fake.
    void OpenGarageInBackground(Module::Cars::CarGroup group) override { opened.push_back(group); }
};

class OpenMenuButtonTest : public overlay_testing::OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        engine::Time::SetTimeScale(1.0f);
        RegisterMenu<StoreTestMenu>(Opener::Store);
        RegisterMenu<CornerTestMenu>(Opener::CollectorCorner);
        RegisterMenu<TrophiesTestMenu>(Opener::Trophies);
        RegisterMenu<RewardsTestMenu>(Opener::DailyRewards);
        RegisterMenu<GarageTestMenu>(Opener::Garage);
        RegisterMenu<MessagesTestMenu>(Opener::Messages);
        // Registered as a component but without an opener, so it stands for menus that the button
        // has no special handling for.
        engine::ComponentRegistry::Register<PlainTestMenu>(PlainTestMenu::TypeName);
        InstallMenus({{"StoreTestMenu", {{"IsPopup", false}}},
                      {"CornerTestMenu", {}},
                      {"TrophiesTestMenu", {}},
                      {"RewardsTestMenu", {}},
                      {"GarageTestMenu", {}},
                      {"MessagesTestMenu", {}},
                      {"PlainTestMenu", {}}},
                     {{"LoadingCoverPrefab", "ui_LoadingCover"}});
        // The services receive pointers to members of this fixture, so TearDown has to install
        // null before those members are destroyed.
        UiModeServices::Install(&collections);
        UiStoreServices::Install(&store);
        UiGarageServices::Install(&garage);
        // Asks for both shared instances up front, so that they exist before a button needs them.
        Module::UI::MenuAssets::Instance();
        Module::DailyRewards::DB::Instance();
    }
    void TearDown() override {
        UiModeServices::Install(nullptr);
        UiStoreServices::Install(nullptr);
        UiGarageServices::Install(nullptr);
        OverlayTest::TearDown();
    }

    // Ties the menu type to its opener. The button names its menu by text, so the type must be
    // registered under the same name.
    template <typename TMenu> static void RegisterMenu(Opener opener) {
        engine::ComponentRegistry::Register<TMenu>(TMenu::TypeName);
        OpenMenuButton::Register<TMenu>(opener);
    }
    OpenMenuButton& Button(const std::string& menu, FundType fund = FundType::Cash) {
        // The counter gives each template its own name, because a test may build several buttons
        // with different menus or funds.
        const std::string name = "ui_Open" + std::to_string(++buttons);
        AddTemplate(name,
                    Node("Open",
                         engine::Json::array(
                             {{{"type", "OpenMenuButton"}, {"openMenu", menu}, {"fund", static_cast<int>(fund)}}}),
                         engine::Json::array({Label("Label")})));
        auto& button = OstrelLib::Utils::HierarchyUtil::Create<OpenMenuButton>(*engine::Prefab::Load(name),
                                                                               system->RootTransform());
        // The template does not connect the label, so it is set by hand. This comes before the
        // step so that the button can fill in its text, which the garage test reads.
        button.label = button.GetSceneObject().FindInChildren<UIOstrelLabel>();
        Step();
        return button;
    }
    static bool Covered() { return LoadingCover::current() != nullptr; }

    Collections collections;
    Store store;
    Garage garage;
    int buttons = 0;
};

TEST_F(OpenMenuButtonTest, TrophiesAndDailyRewardsWithTheirAssetsOpenAtOnceWithoutCoverOrLock) {
    for (const char* menu : {"TrophiesTestMenu", "RewardsTestMenu"}) {
        Button(menu).ButtonClick();
        // Checked straight after the click, before any frame runs, so a cover or lock shown even
        // briefly would be caught.
        EXPECT_FALSE(Covered()) << menu;
        EXPECT_FALSE(UIOstrelButton::Locked) << menu;
        Step();
    }
    EXPECT_NE(TrophiesTestMenu::Instance(), nullptr);
    EXPECT_NE(RewardsTestMenu::Instance(), nullptr);
}

TEST_F(OpenMenuButtonTest, TrophiesStillLoadingGetTheCoverAndTheLockUntilTheMenuHasShown) {
    // With this collection missing the button takes the loading path: it locks at once, shows the
    // cover within a step and opens the menu when loading is done.
    collections.loaded.erase(ModeSettings::Trophies);
    Button("TrophiesTestMenu").ButtonClick();
    EXPECT_TRUE(UIOstrelButton::Locked);
    Step();
    EXPECT_TRUE(Covered());
    StepSeconds(0.2f);
    EXPECT_NE(TrophiesTestMenu::Instance(), nullptr);
    EXPECT_TRUE(UIOstrelButton::Locked) << "held through the menu's show tween";
    // The menu already exists after the first 0.2 s, but lock and cover must last until its show
    // tween ends. Releasing the lock earlier would let other buttons be pressed during the tween.
    StepSeconds(0.5f);
    EXPECT_FALSE(UIOstrelButton::Locked);
    EXPECT_FALSE(Covered());
}

TEST_F(OpenMenuButtonTest, AFailedTrophiesOrDailyRewardsOpenerUnlocksAndHidesItsCover) {
    collections.loaded.erase(ModeSettings::Trophies);
    // Makes LoadSettings throw. The lock and cover are set before loading, so they have to be
    // taken back on the error path too.
    collections.failing = true;
    testing_support::LogCapture log;
    Button("TrophiesTestMenu").ButtonClick();
    StepSeconds(0.5f);
    EXPECT_EQ(TrophiesTestMenu::Instance(), nullptr);
    EXPECT_FALSE(UIOstrelButton::Locked);
    EXPECT_FALSE(Covered()) << "the player is not left under the cover";
}

TEST_F(OpenMenuButtonTest, TheCollectorCornerAlwaysShowsTheCoverFirstAndHidesItBeforeOpening) {
    Button("CornerTestMenu").ButtonClick();
    // No step is needed here: this opener shows its cover within the click itself, even though the
    // collections are loaded. The menu follows later, once the cover is done.
    EXPECT_TRUE(Covered());
    EXPECT_EQ(CornerTestMenu::Instance(), nullptr);
    StepSeconds(0.5f);
    EXPECT_NE(CornerTestMenu::Instance(), nullptr);
    EXPECT_FALSE(Covered());
    EXPECT_FALSE(UIOstrelButton::Locked) << "loaded assets need no lock";
}

TEST_F(OpenMenuButtonTest, AStoreButtonOpensOnItsTabAndOnlyABundleButtonLeavesTheOffersFlag) {
    Button("StoreTestMenu", FundType::Gold).ButtonClick();
    StepSeconds(1.0f);
    EXPECT_NE(StoreTestMenu::Instance(), nullptr);
    // Gold has the value 1. The tab is set twice, before and after the offers flag is turned off,
    // and the list must hold exactly these calls.
    EXPECT_EQ(store.calls, (std::vector<std::string>{"fund 1", "no offers", "fund 1"}));
    EXPECT_FALSE(Covered());
    EXPECT_FALSE(UIOstrelButton::Locked);

    // The fake keeps its calls for the whole test, so the Gold button's entries are removed first.
    // For a bundle button the offers flag must not be touched, which leaves just the two fund
    // calls.
    store.calls.clear();
    Button("StoreTestMenu", FundType::Bundle).ButtonClick();
    StepSeconds(1.0f);
    EXPECT_EQ(store.calls, (std::vector<std::string>{"fund 3", "fund 3"}));
}

TEST_F(OpenMenuButtonTest, AStoreThatFailsToInitialiseStaysClosedUnlockedAndUncovered) {
    // A store that is not ready is initialised first, in the foreground. When that fails, the
    // error is shown with the opener's name and no tab or offers call follows.
    store.ready = false;
    store.initializes = false;
    Button("StoreTestMenu").ButtonClick();
    StepSeconds(1.0f);
    EXPECT_EQ(StoreTestMenu::Instance(), nullptr);
    EXPECT_EQ(store.calls, (std::vector<std::string>{"init", "error OpenStoreMenuButton"}));
    EXPECT_FALSE(Covered());
    EXPECT_FALSE(UIOstrelButton::Locked);
}

TEST_F(OpenMenuButtonTest, AGarageButtonShowsTheGarageLevelAndOpensTheClassicGroup) {
    // Set before the button is built, because the label is filled during the step inside Button.
    // The expected text is taken from GarageLevel, so the test does not depend on how points turn
    // into levels.
    PlayerDB::Cars().garagePts = 2 * 180 + 5;
    OpenMenuButton& button = Button("GarageTestMenu");
    EXPECT_EQ(button.label->Text(), std::to_string(PlayerDB::Cars().GarageLevel()));
    button.ButtonClick();
    // Checked without a step, so the request must reach the garage service during the click.
    EXPECT_EQ(garage.opened, std::vector<Module::Cars::CarGroup>{Module::Cars::CarGroup::CLASSIC});
}

TEST_F(OpenMenuButtonTest, MessagesOpenOnlyWithAMessageNotDeletedAndOtherMenusOpenPlainly) {
    Button("MessagesTestMenu").ButtonClick();
    Step();
    EXPECT_EQ(MessagesTestMenu::Instance(), nullptr) << "an empty inbox opens nothing";
    // A message with its default values is not marked as deleted, so a single one is enough to let
    // the menu open.
    PlayerDB::Messages().messages.emplace_back();
    Button("MessagesTestMenu").ButtonClick();
    Step();
    EXPECT_NE(MessagesTestMenu::Instance(), nullptr);

    Button("PlainTestMenu").ButtonClick();
    // Exists right after the click, without a step, because a menu without an opener of its own
    // needs no loading or cover.
    EXPECT_NE(PlainTestMenu::Instance(), nullptr);
    EXPECT_FALSE(Covered());
    Button("").ButtonClick();
}

} // namespace
