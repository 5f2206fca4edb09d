/*
 * Drives the notification manager against a device object owned by the test, with its data in a
 * temporary folder. Set-up loads the manager from the resources and points it at that device. The
 * tests then schedule, show and tap notifications, and read the outcome from the device's lists
 * and the game manager's push data. Initialize is the turning point: scheduling before it has no
 * effect, and it hands on a waiting tap and clears the device.
 */
#include "GameManagerFixture.h"

#include "engine/core/SceneManager.h"
#include "engine/device/LocalNotifications.h"
#include "engine/resources/Resources.h"
#include "race/flow/NotificationIntentData.h"
#include "race/flow/NotificationsManager.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace game_manager_test {
namespace {

using Module::Core::Category;
using Module::Core::NotificationIntentData;
using Module::Core::NotificationsManager;

// The content's notification manager on a device of the test's own, the game in its boot scene.
class NotificationsManagerTest : public GameManagerFixture {
protected:
    void SetUp() override {
        GameManagerFixture::SetUp();
        engine::SceneManager::SetActiveScene(
            engine::SceneManager::CreateScene(engine::SceneManager::SceneNameAt(GameManager::BootSceneIndex)));
        device.RequestPermission();
        notifications = engine::Resources::Load<NotificationsManager>("NotificationsManager");
        ASSERT_NE(notifications, nullptr);
        notifications->UseDevice(device);
    }
    // A notification of the kind the device has shown, tapped by the player.
    void TapShown(const NotificationIntentData& intent) {
        engine::LocalNotification shown;
        // Ten seconds in the past makes the notification due at once, so ShowDue displays it and
        // Tap accepts its id.
        shown.fireTime = UTCTime::Time() - 10;
        shown.intentData = intent.ToJson();
        const int id = device.Schedule(shown);
        device.ShowDue(UTCTime::Time());
        ASSERT_TRUE(device.Tap(id));
    }

    // Declared before the device, which is built from its path, so the folder is also destroyed
    // after the device.
    testing_support::TempFolder folder;
    engine::LocalNotifications device{engine::DataFolder(folder.Path())};
    NotificationsManager* notifications = nullptr;
};

TEST_F(NotificationsManagerTest, TheTapThatOpenedTheGameReachesTheFirstLaunchOnceAndTheDeviceIsCleared) {
    TapShown({Category::VSChallenge, 0, "Ansel"});
    // Left pending, so the empty list below shows that Initialize clears scheduled notifications
    // as well as displayed ones.
    device.Schedule(engine::LocalNotification{});
    notifications->Initialize();
    EXPECT_EQ(manager->currentPushData.GetCategory(), Category::VSChallenge);
    EXPECT_EQ(manager->currentPushData.strVal, "Ansel");
    EXPECT_TRUE(device.Scheduled().empty());
    EXPECT_TRUE(device.Displayed().empty());

    // Emptied so that a second delivery would show up.
    manager->currentPushData.Clear();
    TapShown({Category::Fuel, 0, ""});
    manager->OnApplicationFocus(false);
    manager->mobileNot = notifications;
    manager->OnApplicationFocus(true);
    // Only the first foregrounding passes a tap on.
    EXPECT_TRUE(manager->currentPushData.IsCleared());
    EXPECT_TRUE(device.Displayed().empty());
}

TEST_F(NotificationsManagerTest, ATemplatesTitleGivesWayToTheOneGivenAndNothingIsScheduledBeforeInitialize) {
    notifications->ScheduleNotification(Category::Repair, UTCTime::Time() + 100, "", "");
    EXPECT_TRUE(device.Scheduled().empty());
    notifications->Initialize();
    // An empty title keeps the template's own, while the title in the next call replaces it.
    notifications->ScheduleNotification(Category::Repair, UTCTime::Time() + 100, "{}", "");
    notifications->ScheduleNotification(Category::Repair, UTCTime::Time() + 200, "{}", "Vantor 7");
    ASSERT_EQ(device.Scheduled().size(), 2u);
    EXPECT_EQ(device.Scheduled()[0].title, "Repair done");
    EXPECT_EQ(device.Scheduled()[0].text, "Your car is repaired and ready to race.");
    EXPECT_EQ(device.Scheduled()[0].channel, notifications->Channel());
    EXPECT_EQ(device.Scheduled()[1].title, "Vantor 7");
    EXPECT_EQ(device.Scheduled()[1].fireTime, UTCTime::Time() + 200);
}

TEST_F(NotificationsManagerTest, WithoutPermissionNothingIsScheduled) {
    // Overrides the permission requested in set-up, and does so before Initialize.
    device.SetPermission(engine::NotificationPermission::Denied);
    notifications->Initialize();
    notifications->ScheduleNotification(Category::Fuel, UTCTime::Time() + 100, "", "");
    EXPECT_TRUE(device.Scheduled().empty());
}

} // namespace
} // namespace game_manager_test
