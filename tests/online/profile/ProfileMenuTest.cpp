/*
 * Tests the profile menu: which account buttons it shows, when a sync is refused or needs an
 * answer, and how avatar tiles are chosen and bought. Each test prepares the player record first,
 * since the menu decides what to show from it on opening, and then calls the menu's handlers
 * directly. Dialogs, notices and the recorded store request reveal what a handler did. The
 * fixture's player is level 5, and the avatar tests choose their tiles around that number.
 */
#include "online/profile/ProfileMenu.h"
#include "../OnlineMenuTest.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerMiscData.h"
#include "data/records/PlayerProfileData.h"
#include "modes/extra/Avatar.h"
#include "modes/extra/Avatars.h"
#include "online/profile/AvatarNode.h"
#include "online/profile/RacerCard.h"
#include "online/services/OnlineStoreServices.h"
#include "support/ScopedService.h"
#include "ui/localization/Strings.h"
#include "ui/overlays/Notify.h"
#include "ui/overlays/PopupMenu.h"
#include "ui/widgets/UIFloatingButton.h"
#include "ui/widgets/UIHighlightButton.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelSprite.h"
#include "ui/widgets/UISwitch.h"

#include "ProfileCatalogueSlots.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Module::Core::Extra::Avatar;
using Module::Core::Extra::Avatars;
using Module::Online::AvatarNode;
using Module::Online::ProfileMenu;
using Module::UI::PopupMenu;

// Remembers the offers asked for instead of opening them.
class RecordingOffers : public Module::Online::OnlineStoreServices {
public:
    // Keeps the location and the listener and opens nothing, so a test can check that a purchase
    // was diverted to the store without a store menu being present. The item is ignored.
    void OpenSpecialOffers(Module::Online::IOfferListener& listener, const IPurchasable& item,
                           const std::string& location) override {
        (void)item;
        opened = location;
        this->listener = &listener;
    }
    std::string opened;
    Module::Online::IOfferListener* listener = nullptr;
};

// The profile menu from its content template, with its dialog and notice, for a player of level 5.
class ProfileMenuTest : public online_tests::OnlineMenuTest {
protected:
    // The notice prefab and the dialog are listed beside the profile menu because the sync
    // handlers raise them.
    ProfileMenuTest()
        : OnlineMenuTest(MenuTable{
              engine::Json{{"NotifyPrefab", "ui_Notify"}, {"menus", {"menu_ProfileMenu", "menu_PopupMenu"}}}}) {}

    void SetUp() override {
        OnlineMenuTest::SetUp();
        PlayerProfileData& user = PlayerDB::User();
        user.SetUsername("Mira Lo");
        user.SetLevel(5);
    }

    // A full second passes before the menu is handed out, giving its tiles and buttons time to be
    // built and shown.
    ProfileMenu& Open() {
        ProfileMenu::Show();
        StepSeconds(1.0f);
        EXPECT_NE(ProfileMenu::Instance(), nullptr);
        return *ProfileMenu::Instance();
    }
    // Gives an empty string when no dialog is up, so a comparison with a title fails cleanly
    // instead of reading a null popup. The tests compare against the localization key itself.
    static std::string DialogTitle() {
        PopupMenu* dialog = PopupMenu::Instance();
        return dialog && dialog->Popup() ? dialog->Popup()->Title() : std::string();
    }
    static std::string Notice() {
        const Module::UI::Notify* notify = Module::UI::Notify::current();
        return notify && notify->negativeMsg ? notify->negativeMsg->Text() : "";
    }
    static bool Shown(const engine::Component* part) { return part && part->GetSceneObject().ActiveInHierarchy(); }
    // The first tile whose avatar matches.
    template <typename Match> static AvatarNode* Tile(ProfileMenu& menu, Match match) {
        // Empty nodes and nodes without an avatar are passed over, so the predicate can take a
        // reference. A null result means that the catalogue has no such avatar, which the callers
        // assert against.
        for (const auto& node : menu.avatarNodes) {
            if (node && node->avatar && match(*node->avatar)) {
                return node.Get();
            }
        }
        return nullptr;
    }

    RecordingOffers offers;
    online_tests::ProfileCatalogueSlots profileCatalogues;
    // Declared after offers because it refers to it: members are destroyed in reverse order, so
    // the service slot goes before the object it points to.
    testing_support::ScopedService<Module::Online::OnlineStoreServices> offersSlot{offers};
};

TEST_F(ProfileMenuTest, ALocalProfileHidesCopyAndSwitchAndAsksBeforeSyncing) {
    PlayerDB::User().CreateLocalUser();
    // The service id is what counts as signed in here. Without it, as in the next test, the sync
    // button is replaced by the sign-in button.
    PlayerDB::User().SetGmsId("desk-1");
    ProfileMenu& menu = Open();
    EXPECT_FALSE(Shown(menu.copyIdButton.Get()));
    EXPECT_FALSE(Shown(menu.autoSync.Get()));
    EXPECT_TRUE(Shown(menu.syncButton.Get()));
    EXPECT_FALSE(Shown(menu.signInButton.Get()));
    // The menu makes one tile for each avatar in the catalogue, locked ones included.
    EXPECT_EQ(menu.avatarNodes.size(), Avatars::Instance().avatars.size());
    menu.OnSyncClick();
    StepSeconds(0.5f);
    EXPECT_EQ(DialogTitle(), "Dialog.Title.ProfileSync");
}

TEST_F(ProfileMenuTest, SignedOutTheSyncButtonGivesWayToSignIn) {
    ProfileMenu& menu = Open();
    EXPECT_TRUE(Shown(menu.signInButton.Get()));
    EXPECT_FALSE(Shown(menu.syncButton.Get()));
}

TEST_F(ProfileMenuTest, ASyncWithinFiveMinutesOfTheLastIsRefused) {
    // An ID that did not come from CreateLocalUser makes this a synced profile, so the click goes
    // on to the time check instead of the dialog asking about a local one.
    PlayerDB::User().ID = "remote-7";
    PlayerDB::User().SetGmsId("desk-1");
    // The last sync lies 100 back, inside the 300 seconds of the five-minute limit, so the click
    // ends in a notice and no dialog.
    PlayerDB::User().lastSync = Now - 100;
    ProfileMenu& menu = Open();
    menu.OnSyncClick();
    StepSeconds(0.3f);
    EXPECT_EQ(Notice(), Strings::Localize("Notify.Err.ServerBussy"));
    EXPECT_EQ(PopupMenu::Instance(), nullptr);
}

TEST_F(ProfileMenuTest, TheFirstAutomaticSyncAsksAndACancelTurnsItOffForGood) {
    PlayerDB::User().ID = "remote-7";
    ProfileMenu& menu = Open();
    ASSERT_TRUE(Shown(menu.autoSync.Get()));
    // Flipping the switch with notification acts like a tap: the handler runs, but the stored
    // setting has to wait for the dialog's answer.
    menu.autoSync->SetStateAndNotify(true);
    StepSeconds(0.5f);
    EXPECT_EQ(DialogTitle(), "Dialog.Title.AutoSync");
    EXPECT_FALSE(PlayerDB::User().autoSync) << "unchanged until answered";
    PopupMenu::Instance()->buttonNegative->OnClickListener.Invoke();
    StepSeconds(0.5f);
    EXPECT_FALSE(PlayerDB::User().autoSync);
    EXPECT_FALSE(menu.autoSync->State());
    // This flag records that the question has been put. Cancelling sets it too, so the second flip
    // below takes effect at once without a dialog.
    EXPECT_TRUE(PlayerDB::Misc().tutorial_autosync);
    menu.autoSync->SetStateAndNotify(true);
    StepSeconds(0.5f);
    EXPECT_TRUE(PlayerDB::User().autoSync) << "never asked again";
}

TEST_F(ProfileMenuTest, ALockedTileCannotBeChosenAndShowsItsLevel) {
    ProfileMenu& menu = Open();
    // Looks for a limit above the player's level 5 on an avatar not yet owned, as either a lower
    // limit or ownership would unlock the tile.
    AvatarNode* locked = Tile(menu, [](const Avatar& avatar) { return avatar.levelLimit > 5 && !avatar.Owned(); });
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(locked->levelRequired);
    EXPECT_FALSE(locked->IsInteractable());
    EXPECT_TRUE(locked->levelLimit->ActiveSelf());
    // Calling the handler directly bypasses the tile's disabled state, which shows that the menu
    // itself also refuses a locked avatar.
    menu.OnTabClick(locked);
    StepSeconds(0.5f);
    EXPECT_FALSE(menu.buyAvatarButton->IsVisible());
}

TEST_F(ProfileMenuTest, TooLittleCurrencyOpensTheOffersAndABuyWithEnoughMakesItCurrent) {
    // Both currencies are emptied, so the purchase fails whichever one the avatar is priced in.
    PlayerDB::Inventory().cash = 0;
    PlayerDB::Inventory().gold = 0;
    ProfileMenu& menu = Open();
    AvatarNode* forSale =
        Tile(menu, [](const Avatar& avatar) { return avatar.price > 0 && avatar.levelLimit <= 5 && !avatar.Owned(); });
    ASSERT_NE(forSale, nullptr);
    menu.OnTabClick(forSale);
    StepSeconds(0.5f);
    EXPECT_EQ(menu.buyAvatarNode.Get(), forSale);
    EXPECT_TRUE(menu.buyAvatarButton->IsVisible());
    const int before = PlayerDB::User().currentAvatarId;
    menu.OnBuyClick();
    EXPECT_EQ(offers.opened, "buy_avatar");
    EXPECT_EQ(PlayerDB::User().currentAvatarId, before);
    // The chosen tile stays pending after the failed purchase, which is why the second OnBuyClick
    // below needs no new tab click.
    EXPECT_EQ(menu.buyAvatarNode.Get(), forSale);

    PlayerDB::Inventory().cash = PlayerDB::Inventory().gold = 1'000'000;
    menu.OnBuyClick();
    StepSeconds(0.5f);
    EXPECT_EQ(PlayerDB::User().currentAvatarId, forSale->avatar->Id);
    EXPECT_TRUE(forSale->avatar->Owned());
    // A completed purchase clears the pending tile, and the card at once shows the new picture.
    EXPECT_EQ(menu.buyAvatarNode.Get(), nullptr);
    EXPECT_EQ(menu.racerCard->avatar->SpriteName(), forSale->avatar->spriteName);
}

// A price of 0 leaves nothing to sell, and the tab click does not switch to the avatar either, so
// button, pending tile and current avatar are all unchanged. The limits from 2 to 5 keep the tile
// within the player's level, so the lock is not the reason.
TEST_F(ProfileMenuTest, AFreeAvatarPastItsLevelIsNeitherSoldNorTaken) {
    ProfileMenu& menu = Open();
    AvatarNode* free = Tile(menu, [](const Avatar& avatar) {
        return avatar.price == 0 && avatar.levelLimit >= 2 && avatar.levelLimit <= 5;
    });
    ASSERT_NE(free, nullptr);
    const int before = PlayerDB::User().currentAvatarId;
    menu.OnTabClick(free);
    StepSeconds(0.5f);
    EXPECT_FALSE(menu.buyAvatarButton->IsVisible());
    EXPECT_EQ(menu.buyAvatarNode.Get(), nullptr);
    EXPECT_EQ(PlayerDB::User().currentAvatarId, before);
}

TEST_F(ProfileMenuTest, TheSubscriptionPageEscapesItsQuery) {
    // The address is checked by its fragments and their separators: the sku comes first, its value
    // ends right before the package parameter, and pli closes the query.
    const std::string page = ProfileMenu::SubscriptionPageAddress();
    EXPECT_TRUE(page.starts_with("https://")) << page;
    EXPECT_NE(page.find("/store/account/subscriptions?sku="), std::string::npos);
    EXPECT_NE(page.find(".sub_1&package="), std::string::npos);
    EXPECT_TRUE(page.ends_with("&pli=1"));
}

} // namespace
