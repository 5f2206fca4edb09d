/*
 * Opens and closes the notification switches screen and checks what it writes to the settings and
 * when it asks the device for permission. Each visit runs the whole way from showing the screen to
 * its disappearance, because the permission request belongs to leaving. Between visits the
 * settings in PlayerDB and the permission in the device store carry over, which is how one test
 * can tell a first visit from a second.
 */
#include "online/menus/NotificatonsMenu.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/device/LocalNotifications.h"
#include "engine/storage/Preferences.h"
#include "online/OnlineComponents.h"
#include "online/notifications/NotificationsManager.h"
#include "race/flow/GameManagerFixture.h"
#include "support/TempFolder.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UISwitch.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Module::Online::NotificationsManager;
using Module::Online::NotificatonsMenu;

// The switches screen over the game manager, its notification manager on a device store of the test's own that
// grants every request; every kind switched off in the save unless a test turns it on.
class NotificatonsMenuTest : public game_manager_test::GameManagerFixture {
protected:
    void SetUp() override {
        // The base comes first because it provides the manager that is linked below.
        GameManagerFixture::SetUp();
        Module::Online::RegisterOnlineComponents();
        // The asked flags live in the device's preferences, which outlive a test.
        engine::Preferences::Shared().DeleteAll();
        PlayerSettingsData& settings = PlayerDB::Settings();
        // One chained assignment switches the six kinds off together, so a test starts from the
        // state in which nothing calls for permission.
        settings.notEvents = settings.notVs = settings.notFuel = settings.notRepair = settings.notOffers =
            settings.notGeneric = false;
        // The device has to be handed over before Initialize, so that initialization already works
        // with the test's own store.
        notifications->UseDevice(device);
        notifications->Initialize();
        // The manager merely borrows the object; the unique_ptr of this fixture remains its owner.
        manager->mobileNot = notifications.get();
    }
    void TearDown() override {
        // Unlinked before the base tears down, because the borrowed object dies with this
        // fixture's members.
        manager->mobileNot = nullptr;
        GameManagerFixture::TearDown();
    }

    // Opens the screen, lets the player change it, closes it and waits until it is gone and any request ended.
    void Visit(const std::function<void(NotificatonsMenu&)>& change = {}) {
        NotificatonsMenu::Show();
        ASSERT_TRUE(RunUntil([] { return NotificatonsMenu::Instance() != nullptr; }));
        RunSeconds(1.0);
        if (change) {
            change(*NotificatonsMenu::Instance());
        }
        NotificatonsMenu::Instance()->closeButton->OnClickListener.Invoke();
        ASSERT_TRUE(RunUntil([] { return NotificatonsMenu::Instance() == nullptr; }));
        RunFrames(10);
    }

    // The order of these members matters: the device is built from the folder's path, and
    // destruction runs backwards, so the folder outlives the device that uses it.
    testing_support::TempFolder folder;
    engine::LocalNotifications device{engine::DataFolder(folder.Path())};
    std::unique_ptr<NotificationsManager> notifications = std::make_unique<NotificationsManager>();
};

// What counts is whether a kind was on when the visit began. The first visit starts with none and
// turns fuel on, so it ends without a request; the second starts with fuel on and asks although
// nothing is changed.
TEST_F(NotificatonsMenuTest, AKindSwitchedOnFromAllOffAsksNotOnThisVisitButOnTheNext) {
    Visit([](NotificatonsMenu& menu) { menu.fuel->SetStateAndNotify(true); });
    EXPECT_TRUE(PlayerDB::Settings().notFuel);
    EXPECT_FALSE(PlayerDB::Settings().notRepair);
    EXPECT_EQ(device.Permission(), engine::NotificationPermission::NotRequested);
    EXPECT_FALSE(PlayerDB::Settings().GetNotificationPermissionRequested());

    Visit();
    EXPECT_EQ(device.Permission(), engine::NotificationPermission::Allowed);
    EXPECT_TRUE(PlayerDB::Settings().GetNotificationPermissionRequested());
}

TEST_F(NotificatonsMenuTest, WithThePermissionGrantedLeavingNeverAsks) {
    // One kind is on, which in the test above was enough for a request, so here the permission
    // already held must be what prevents it.
    PlayerDB::Settings().notGeneric = true;
    notifications->SetPermission(Module::Online::PermissionState::Allowed);
    // A request would now be answered with Denied, so a permission that still reads Allowed shows
    // that none was made.
    device.SetRequestAnswer(engine::NotificationPermission::Denied);
    Visit();
    EXPECT_EQ(device.Permission(), engine::NotificationPermission::Allowed);
    EXPECT_FALSE(PlayerDB::Settings().GetNotificationPermissionRequested());
}

TEST_F(NotificatonsMenuTest, TheSwitchesShowTheSavedKindsAndLeaveThemAsTheyWere) {
    PlayerSettingsData& settings = PlayerDB::Settings();
    settings.notVs = settings.notOffers = true;
    Visit([](NotificatonsMenu& menu) {
        EXPECT_TRUE(menu.vs->State());
        EXPECT_TRUE(menu.offers->State());
        EXPECT_FALSE(menu.events->State());
        // Switched on and off again, the kind has to end as it began, and the kinds beside it must
        // not be carried along.
        menu.events->SetStateAndNotify(true);
        menu.events->SetStateAndNotify(false);
    });
    EXPECT_TRUE(settings.notVs && settings.notOffers);
    EXPECT_FALSE(settings.notEvents || settings.notFuel || settings.notRepair || settings.notGeneric);
}

} // namespace
