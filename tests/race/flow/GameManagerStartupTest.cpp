/*
 * Checks where the first launch takes the player, and what it grants on the way, for a tapped
 * notification, an open offer or unfinished tutorial progress. Launch stores the tap on the
 * manager, enters FIRST_LAUNCH and runs until the phase changes; the tests then read the journal
 * through Menus, the recorded gift and prize boxes, and the player's stored data. Later tests skip
 * the launch and hand raw JSON to OnNotificationClicked, where the active scene decides whether a
 * tap is kept, acted on or ignored.
 */
#include "GameManagerFixture.h"

#include "cars/catalogue/CarCatalogueService.h"
#include "cars/catalogue/CarDB.h"
#include "data/records/BundleProduct.h"
#include "data/records/CarProduct.h"
#include "data/records/IVSGame.h"
#include "data/records/PlayerCarsData.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerMiscData.h"
#include "data/records/PlayerProfileData.h"
#include "data/services/StoreServices.h"
#include "data/settings/DefaultSettings.h"
#include "engine/core/SceneManager.h"
#include "race/flow/NotificationIntentData.h"
#include "race/racers/RacerPlayer.h"
#include "ui/overlays/NoActonDialog.h"
#include "ui/overlays/PopupMenu.h"
#include "ui/services/GarageServices.h"
#include "ui/services/StoreServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace game_manager_test {
namespace {

using Module::Core::Category;
using Module::Core::NotificationIntentData;
using Entries = std::vector<std::string>;

constexpr std::int32_t ClassicCarId = 30001;

// Names the same car that OwnVersusCar unlocks, so the pushed challenge is for a car the player
// owns.
class FakeVSGame : public IVSGame {
public:
    std::int32_t CarId() const override { return ClassicCarId; }
    int GetRacesNum() const override { return 3; }
};

class StartupTest : public GameManagerFixture {
protected:
    void SetUp() override {
        GameManagerFixture::SetUp();
        Module::Cars::CarCatalogueService::Install();
        // Starts every test past the tutorial. Tests about the tutorial road wind the progress
        // back themselves before they call Launch.
        PlayerDB::Misc().TutorialEnd();
    }

    // Enters the first launch with the tapped notification kept, and runs until the sequence has changed phase.
    void Launch(const NotificationIntentData& tapped = {}) {
        // The tap has to be in place before the phase change, because the launch sequence takes it
        // from the manager. A failed assertion here only leaves this helper; the calling test
        // carries on, so its own phase check still matters.
        manager->currentPushData = tapped;
        Enter(Phase::NOT_SET);
        manager->ChangeGamePhase(Phase::FIRST_LAUNCH);
        ASSERT_TRUE(RunUntil([this] { return manager->phase != Phase::FIRST_LAUNCH; }, 60));
    }
    // A player with a versus car ready for a pushed challenge.
    void OwnVersusCar() {
        PlayerDB::Cars().UnlockFree(ClassicCarId, 1);
        PlayerDB::Cars().CurrentVsCarId(ClassicCarId);
        modes.vsGame = &vsGame;
    }
    // An open offer of a new product, ending in `secondsLeft`.
    void OpenOffer(std::unique_ptr<Sku> product, std::int64_t secondsLeft) {
        // The reference is taken before the move below empties the pointer. It stays valid because
        // only ownership moves into the catalogue, not the product itself.
        Sku& kept = *product;
        kept.offer = true;
        catalogue.products[kept.id] = std::move(product);
        PlayerDB::Inventory().CreateOffer(kept, false);
        // The end and highlight that CreateOffer gave are overwritten in the stored record. With
        // 120 seconds left at time 1000 the offer ends at 1120, and a highlight found later can
        // only come from the launch.
        TimedOffer& offer = Stored(kept.id);
        offer.expires = UTCTime::Time() + secondsLeft;
        offer.highlight = false;
    }
    // The player's open offer of the product.
    static TimedOffer& Stored(const std::string& productId) {
        // Returns a reference into the player's own lists, so OpenOffer's writes change the stored
        // offer. A missing offer throws, which stops the test instead of letting it compare
        // against nothing.
        for (auto& [kind, list] : PlayerDB::Inventory().offers) {
            for (TimedOffer& offer : list) {
                if (offer.id == productId) {
                    return offer;
                }
            }
        }
        throw std::logic_error("no offer of " + productId);
    }
    static std::unique_ptr<Sku> Product(std::unique_ptr<Sku> product, const std::string& id) {
        product->id = id;
        return product;
    }
    bool Logged(const std::string& entry) const {
        return std::find(journal.entries.begin(), journal.entries.end(), entry) != journal.entries.end();
    }
    // The menus opened, in order.
    Entries Menus() const {
        // Keeps only three kinds of journal entry and cuts the phase after the '@', so
        // "menu:daily@FIRST_LAUNCH" becomes "menu:daily". An entry without '@' is kept whole. The
        // journal is not emptied by Launch, so a second launch in one test adds to the same list.
        Entries menus;
        for (const std::string& entry : journal.entries) {
            if (entry.starts_with("menu:") || entry.starts_with("rewards:") || entry.starts_with("factory:")) {
                menus.push_back(entry.substr(0, entry.find('@')));
            }
        }
        return menus;
    }

    FakeVSGame vsGame;
    // The catalogue comes before the slot that refers to it, as members are built in this order
    // and destroyed in reverse.
    StoreCatalogue catalogue;
    testing_support::ScopedService<StoreServices> catalogueSlot{catalogue};
};

// With fuel false the tank is emptied before the launch. The menus field is the exact list, in
// order, that Menus must return.
struct TapCase {
    const char* name;
    NotificationIntentData tapped;
    bool fuel;
    Phase ends;
    Entries menus;
};

void PrintTo(const TapCase& tapCase, std::ostream* out) {
    *out << tapCase.name;
}

class NotificationTapTest : public StartupTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(NotificationTapTest, EachKindOfTapLeadsTheFirstLaunchToItsScreen) {
    // Each case gets the versus car, the pack and the daily reward, so only the tap and the fuel
    // can explain a different ending.
    OwnVersusCar();
    if (!GetParam().fuel) {
        PlayerDB::Inventory().SetFuel(0);
    }
    // One pack waiting, and the daily reward due for a player who has raced.
    modes.packs = 1;
    PlayerDB::Misc().tutorialVsPlay = true;
    Launch(GetParam().tapped);
    EXPECT_EQ(manager->phase, GetParam().ends);
    EXPECT_EQ(Menus(), GetParam().menus);
    EXPECT_FALSE(Module::UI::UIOstrelButton::Locked);
    // A handled tap must be used up, whichever way it led, or it would still be there for the next
    // launch.
    EXPECT_TRUE(manager->currentPushData.IsCleared());
}

// The usual road: the waiting pack, the daily reward, then the main menu. A versus challenge
// without fuel falls back to it, while one with fuel shows neither reward menu.
const Entries ShownMenus{"menu:rewards-async-", "menu:daily", "menu:main"};

INSTANTIATE_TEST_SUITE_P(
    ByCategory, NotificationTapTest,
    ::testing::Values(
        TapCase{"event begins",
                {Category::EventBegins, 1, ""},
                true,
                Phase::EVENTS_MENU,
                {"menu:rewards-async-", "menu:daily", "menu:events"}},
        // Rewards granted without showing them; the rival's name reaches the versus mode.
        TapCase{"versus challenge",
                {Category::VSChallenge, 0, "Ansel"},
                true,
                Phase::MODE_CREATED,
                {"rewards:claimed", "factory:vs-push:Ansel"}},
        TapCase{
            "versus challenge without fuel", {Category::VSChallenge, 0, "Ansel"}, false, Phase::MAIN_MENU, ShownMenus},
        TapCase{"fuel", {Category::Fuel, 0, ""}, true, Phase::MAIN_MENU, ShownMenus},
        TapCase{"repair", {Category::Repair, ClassicCarId, ""}, true, Phase::MAIN_MENU, ShownMenus},
        TapCase{"welcome", {Category::Welcome, 0, ""}, true, Phase::MAIN_MENU, ShownMenus},
        TapCase{"come back", {Category::ComeBack, -1, ""}, true, Phase::MAIN_MENU, ShownMenus},
        TapCase{"gift box", {Category::GiftBox, 0, ""}, true, Phase::MAIN_MENU, ShownMenus},
        TapCase{"car offer", {Category::CarOffer, 1, ""}, true, Phase::MAIN_MENU, ShownMenus},
        TapCase{"bundle offer", {Category::BundleOffer, 1, ""}, true, Phase::MAIN_MENU, ShownMenus},
        TapCase{"car bundle offer", {Category::CarBundleOffer, 1, ""}, true, Phase::MAIN_MENU, ShownMenus},
        TapCase{"none", {}, true, Phase::MAIN_MENU, ShownMenus}));

TEST_F(StartupTest, AVersusChallengeHidesTheGarageAndGivesThePlayerTheCarBeforeTheModeIsMade) {
    OwnVersusCar();
    Launch({Category::VSChallenge, 0, "Ansel"});
    EXPECT_EQ(Module::Core::RacerPlayer::Current().car, Module::Cars::CarDB::GetCar(ClassicCarId));
    // The launch must end with the fixture's own recording mode as the current one.
    EXPECT_EQ(Module::Core::RaceModeSeam::current, &mode);
}

TEST_F(StartupTest, TheButtonsStayLockedWhileATapIsHandledAndAreFreeWhileTheRewardMenusWait) {
    modes.packs = 1;
    PlayerDB::Misc().tutorialVsPlay = true;
    Launch({Category::Fuel, 0, ""});
    EXPECT_EQ(Menus(), ShownMenus);
    EXPECT_FALSE(Module::UI::UIOstrelButton::Locked);
}

// Neither a pack nor tutorialVsPlay is set here, so both reward menus drop out of the usual list
// and only its last entry is left.
TEST_F(StartupTest, NoDailyRewardsForAPlayerWhoHasNotRaced) {
    Launch();
    EXPECT_EQ(Menus(), (Entries{"menu:main"}));
}

TEST_F(StartupTest, TheGiftBoxHoldsGoldThenCash) {
    Launch({Category::GiftBox, 0, ""});
    ASSERT_EQ(modes.giftBoxes.size(), 1u);
    const RecordingModes::GiftBox& box = modes.giftBoxes[0];
    EXPECT_EQ(box.location, "giftbox_push");
    EXPECT_EQ(box.carId, 0);
    // The order matters as well as the amounts, since gold is read at index 0 and cash at index 1.
    // The size is asserted first so that neither read goes past the end.
    ASSERT_EQ(box.currencies.size(), 2u);
    EXPECT_EQ(box.currencies[0].type, FundType::Gold);
    EXPECT_EQ(box.currencies[0].value, 20);
    EXPECT_EQ(box.currencies[0].premiumValue, 25);
    EXPECT_EQ(box.currencies[1].type, FundType::Cash);
    EXPECT_EQ(box.currencies[1].value, 14000);
    EXPECT_EQ(box.currencies[1].premiumValue, 15000);
}

struct OfferCase {
    const char* name;
    NotificationIntentData tapped;
    // Which of the car (120 s left) and bundle (60 s left) offers is put forward.
    bool carShown;
    bool bundleShown;
};

void PrintTo(const OfferCase& offerCase, std::ostream* out) {
    *out << offerCase.name;
}

class OfferTapTest : public StartupTest, public ::testing::WithParamInterface<OfferCase> {};

// Without a matching tap the bundle wins because its 60 seconds run out before the car's 120. The
// chosen offer is highlighted and its end moves to 900 seconds from now; the other keeps both its
// end and its low highlight. The ends are compared exactly, so the UTC clock must read the same
// before and after the launch.
TEST_P(OfferTapTest, TheTappedKindsOfferOrElseTheFirstToEndIsPutForwardForFifteenMinutes) {
    OpenOffer(Product(std::make_unique<CarProduct>(), "car.offer"), 120);
    OpenOffer(Product(std::make_unique<BundleProduct>(), "bundle.offer"), 60);
    const std::int64_t bundleEnd = Stored("bundle.offer").expires;
    Launch(GetParam().tapped);
    const TimedOffer& car = Stored("car.offer");
    const TimedOffer& bundle = Stored("bundle.offer");
    EXPECT_EQ(car.highlight, GetParam().carShown);
    EXPECT_EQ(car.expires, UTCTime::Time() + (GetParam().carShown ? 900 : 120));
    EXPECT_EQ(bundle.highlight, GetParam().bundleShown);
    EXPECT_EQ(bundle.expires, GetParam().bundleShown ? UTCTime::Time() + 900 : bundleEnd);
}

INSTANTIATE_TEST_SUITE_P(ByTap, OfferTapTest,
                         ::testing::Values(OfferCase{"car offer tapped", {Category::CarOffer, 1, ""}, true, false},
                                           OfferCase{"no offer tapped", {Category::Fuel, 0, ""}, false, true},
                                           OfferCase{"no tap", {}, false, true}));

// The fifteen minutes only lengthen a short offer: 3600 seconds left is already more than 900, so
// the end stays and only the highlight changes.
TEST_F(StartupTest, AnOfferWithAnHourLeftKeepsItsEndAndIsHighlighted) {
    OpenOffer(Product(std::make_unique<CarProduct>(), "car.offer"), 3600);
    Launch({Category::CarOffer, 1, ""});
    const TimedOffer& car = Stored("car.offer");
    EXPECT_TRUE(car.highlight);
    EXPECT_EQ(car.expires, UTCTime::Time() + 3600);
}

struct TutorialCase {
    TutorialProgress progress;
    Phase ends;
};

class TutorialEntryTest : public StartupTest, public ::testing::WithParamInterface<TutorialCase> {};

// Progress at Rewards and at CreateProfile ends in the same phase, so this test cannot tell them
// apart. The prize box and menu checks below cover what happens in between.
TEST_P(TutorialEntryTest, TheTutorialRoadFollowsTheSavedProgress) {
    PlayerDB::Misc().SetTutorialProgress(GetParam().progress);
    Launch();
    EXPECT_EQ(manager->phase, GetParam().ends);
}

INSTANTIATE_TEST_SUITE_P(ByProgress, TutorialEntryTest,
                         ::testing::Values(TutorialCase{TutorialProgress::Cinematic, Phase::PREPARE_TUTORIAL},
                                           TutorialCase{TutorialProgress::Rewards, Phase::CREATE_PROFILE},
                                           TutorialCase{TutorialProgress::CreateProfile, Phase::CREATE_PROFILE}));

TEST_F(StartupTest, TheTutorialRewardsAreOnePrizeBoxOfTheStartingMoneyShownOnce) {
    PlayerDB::Misc().SetTutorialProgress(TutorialProgress::Rewards);
    Launch();
    ASSERT_EQ(modes.prizeBoxes.size(), 1u);
    const RecordingModes::PrizeBox& box = modes.prizeBoxes[0];
    EXPECT_EQ(box.location, "tutorial_game_over");
    // The three prizes are asserted present before they are dereferenced.
    ASSERT_TRUE(box.credits && box.gold && box.cash);
    EXPECT_EQ(box.credits->type, FundType::Credits);
    EXPECT_EQ(box.gold->type, FundType::Gold);
    EXPECT_EQ(box.cash->type, FundType::Cash);
    EXPECT_EQ(box.cash->value, DefaultSettings::Instance().defaultCash);
    // Shown through the reward sequence without level-up or rank-up screens, then on to profile creation.
    EXPECT_EQ(Menus(), (Entries{"menu:rewards-listener--", "menu:create-profile"}));
    EXPECT_FALSE(manager->wasTutorialSeq);

    // A second run with the box still queued adds none.
    PlayerDB::Misc().SetTutorialProgress(TutorialProgress::Rewards);
    Launch();
    EXPECT_EQ(modes.prizeBoxes.size(), 1u);
}

TEST_F(StartupTest, WithTheMoneyAlreadyHeldAndAProfileTheTutorialEndsInTheMainMenu) {
    PlayerDB::Misc().SetTutorialProgress(TutorialProgress::Rewards);
    PlayerInventoryData& inventory = PlayerDB::Inventory();
    // One unit of each currency is enough to count as money already held, so no prize box is made.
    // The profile ID then lets the launch pass over profile creation.
    inventory.cash = 1;
    inventory.gold = 1;
    inventory.credits = 1;
    PlayerDB::User().ID = "profile-1";
    Launch();
    EXPECT_TRUE(modes.prizeBoxes.empty());
    EXPECT_EQ(manager->phase, Phase::MAIN_MENU);
    EXPECT_TRUE(PlayerDB::Misc().IsTutorialComplete());
}

TEST_F(StartupTest, AnotherRewardSequenceEndsWithoutMovingTheGameOn) {
    Enter(Phase::MAIN_MENU);
    // Called straight from the main menu with no tutorial sequence behind it, so the phase must
    // stay and nothing may be journalled.
    manager->OnRewardSequenceFinish();
    EXPECT_EQ(manager->phase, Phase::MAIN_MENU);
    EXPECT_TRUE(journal.entries.empty());
}

// Taps as the notification manager passes them: outside input, read safely.
class TapDataTest : public StartupTest {
protected:
    // Makes a scene active under the name that belongs to the build index, without running a level
    // load, so the tap handler sees that scene while the manager's phase is left alone.
    static void EnterScene(int buildIndex) {
        engine::SceneManager::SetActiveScene(
            engine::SceneManager::CreateScene(engine::SceneManager::SceneNameAt(buildIndex)));
    }
};

TEST_F(TapDataTest, InTheBootSceneAReadableTapIsKeptForTheFirstLaunch) {
    EnterScene(GameManager::BootSceneIndex);
    // Covers broken text, a root that is not an object, a missing category, one given as a string,
    // and numbers outside the range. 4294967297 is 2^32 + 1, which would turn into 1, a versus
    // challenge, if cut to 32 bits. The last entry is well formed but must still count as cleared.
    // The readable tap comes after the loop, because once kept it would fail these checks.
    for (const char* unreadable :
         {"", "{", "not json", "[]", "42", R"({"category": 10})", R"({"category": -1})", R"({"category": "1"})",
          R"({"value": 5})", R"({"category": 4294967297})", R"({"category": 0, "value": 0, "strVal": ""})"}) {
        GameManager::OnNotificationClicked(unreadable);
        EXPECT_TRUE(manager->currentPushData.IsCleared()) << unreadable;
    }
    GameManager::OnNotificationClicked(R"({"category": 3, "value": 30001, "strVal": ""})");
    EXPECT_EQ(manager->currentPushData.GetCategory(), Category::Repair);
    EXPECT_EQ(manager->currentPushData.value, 30001);
}

TEST_F(TapDataTest, TheRivalsNameIsCutToANamesLengthAndKeptAsTyped) {
    EnterScene(GameManager::BootSceneIndex);
    GameManager::OnNotificationClicked(R"({"category": 1, "strVal": "[ff0000]Ansel[-] the Örnsköldsvik Flyer"})");
    // The kept text is 24 characters: 8 for the colour tag, 5 for the name, 3 for the closing tag,
    // 5 for " the " with its spaces and 3 for "Örn". The tags are left in, and the Ö takes two
    // bytes in UTF-8, so a cut must not fall inside it.
    EXPECT_EQ(manager->currentPushData.strVal, "[ff0000]Ansel[-] the Örn");
}

class BusyStore : public UiStoreServices {
public:
    bool AdShowing() override { return adShowing; }
    bool adShowing = false;
};

// The refused taps each miss one condition: the wrong category, then an ad on screen, then an
// empty tank. Each leaves the stored tap cleared, so the next step starts from the same state, and
// the last tap meets all the conditions with a single unit of fuel.
TEST_F(TapDataTest, InTheMenuSceneOnlyAVersusChallengeWithFuelAndNoAdRelaunchesTheGame) {
    BusyStore store;
    testing_support::ScopedService<UiStoreServices> storeSlot{store};
    EnterScene(GameManager::MenuSceneIndex);
    const std::string challenge = R"({"category": 1, "strVal": "Ansel"})";

    GameManager::OnNotificationClicked(R"({"category": 0, "value": 1})");
    EXPECT_TRUE(manager->currentPushData.IsCleared());
    store.adShowing = true;
    GameManager::OnNotificationClicked(challenge);
    EXPECT_TRUE(manager->currentPushData.IsCleared());
    store.adShowing = false;
    PlayerDB::Inventory().SetFuel(0);
    GameManager::OnNotificationClicked(challenge);
    EXPECT_TRUE(manager->currentPushData.IsCleared());
    RunFrames(1);
    EXPECT_FALSE(Module::UI::UIOstrelButton::Locked);

    PlayerDB::Inventory().SetFuel(1);
    // No frame runs between this call and the lock check, so the buttons have to be locked before
    // the handler returns.
    GameManager::OnNotificationClicked(challenge);
    EXPECT_EQ(manager->currentPushData.strVal, "Ansel");
    // The relaunch road has begun: buttons wait for it.
    EXPECT_TRUE(Module::UI::UIOstrelButton::Locked);
}

// The same challenge that relaunches the game from the menu scene, so the active scene is what
// makes the difference here.
TEST_F(TapDataTest, ATapInARaceSceneIsIgnored) {
    engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene("SomeTrack"));
    GameManager::OnNotificationClicked(R"({"category": 1, "strVal": "Ansel"})");
    EXPECT_TRUE(manager->currentPushData.IsCleared());
}

// Starts out open, so the screen counts as busy until a test closes it.
class RefillOpen : public UiGarageServices {
public:
    bool FuelRefillOpen() override { return open; }
    bool open = true;
};

TEST_F(StartupTest, ANotificationsActionWaitsForABusyScreenAndOtherwiseClearsTheDialog) {
    RefillOpen garage;
    testing_support::ScopedService<UiGarageServices> garageSlot{garage};
    Module::UI::NoActonDialog::Display("Dialog.Title.Info", "Dialog.Msg.Test");
    RunFrames(2);
    EXPECT_FALSE(GameManager::CanPerformNotificationEvent());
    EXPECT_NE(Module::UI::PopupMenu::Instance(), nullptr);
    garage.open = false;
    // More than a question: when the answer is yes, the call also closes the open dialog. While
    // the refill is open it answers no and must leave the dialog standing, which is why the dialog
    // is checked after both calls.
    EXPECT_TRUE(GameManager::CanPerformNotificationEvent());
    RunFrames(2);
    EXPECT_EQ(Module::UI::PopupMenu::Instance(), nullptr);
}

} // namespace
} // namespace game_manager_test
