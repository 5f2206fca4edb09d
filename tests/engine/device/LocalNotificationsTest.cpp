/*
 * Checks the store of local notifications through a whole life: permission, scheduling, showing,
 * tapping and taking the launch intent. State lives in one file in the data folder, and building a
 * second store over the same folder plays the next run of the game. Time is passed in as plain
 * numbers, so no test waits. Other tests write the file by hand before a store is built, because
 * the constructor is what loads it.
 */
#include "engine/device/LocalNotifications.h"
#include "engine/storage/AtomicFile.h"
#include "support/LogCapture.h"
#include "support/ScopedTimeZone.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::LocalNotification;
using engine::LocalNotifications;
using engine::NotificationPermission;
using testing_support::TempFolder;

// Leaves the repeat interval at its default, which makes a notification that fires once; tests
// that need a repeat set the interval afterwards.
LocalNotification At(std::int64_t fireTime, std::string title, std::string intent = {}) {
    LocalNotification notification;
    notification.channel = "orvanta";
    notification.title = std::move(title);
    notification.text = "text";
    notification.fireTime = fireTime;
    notification.intentData = std::move(intent);
    return notification;
}

// GoogleTest builds a new fixture for each test, so every test starts with its own folder, while
// the stores opened within one test share it.
class LocalNotificationsTest : public testing::Test {
protected:
    // Each call makes another store that loads whatever the earlier ones have written to the
    // folder.
    LocalNotifications Open() { return LocalNotifications(engine::DataFolder(temp.Path())); }

    TempFolder temp;
};

// Schedule answers 0 for a refusal, and real ids start at 1. A refused call uses up no id: the
// first "Fuel" gets 0 and the second still gets 1.
TEST_F(LocalNotificationsTest, NothingIsScheduledWithoutPermission) {
    LocalNotifications notifications = Open();
    EXPECT_EQ(notifications.Permission(), NotificationPermission::NotRequested);
    EXPECT_EQ(notifications.Schedule(At(100, "Fuel")), 0);
    EXPECT_TRUE(notifications.Scheduled().empty());

    EXPECT_EQ(notifications.RequestPermission(), NotificationPermission::Allowed);
    EXPECT_EQ(notifications.Schedule(At(100, "Fuel")), 1);
    notifications.SetPermission(NotificationPermission::Denied);
    EXPECT_EQ(notifications.Schedule(At(200, "Repair")), 0);
    // Denying permission later stops new notifications but keeps those already scheduled, so
    // "Fuel" is still there.
    EXPECT_EQ(notifications.Scheduled().size(), 1u);
}

TEST_F(LocalNotificationsTest, TheScheduledSetAndATapOutliveTheRun) {
    {
        LocalNotifications notifications = Open();
        notifications.RequestPermission();
        notifications.Schedule(At(100, "Fuel"));
        const int repair = notifications.Schedule(At(200, "Repair", R"({"category":3,"value":7,"strVal":""})"));
        // A notification can be tapped while it is only scheduled, and the tap does not remove it:
        // both entries are found again after reopening.
        EXPECT_TRUE(notifications.Tap(repair));
    }
    LocalNotifications reopened = Open();
    EXPECT_EQ(reopened.Permission(), NotificationPermission::Allowed);
    ASSERT_EQ(reopened.Scheduled().size(), 2u);
    EXPECT_EQ(reopened.Scheduled()[1].title, "Repair");
    EXPECT_EQ(reopened.TakeLaunchIntent(), R"({"category":3,"value":7,"strVal":""})");
    EXPECT_EQ(reopened.TakeLaunchIntent(), "");
    // This third store reads the file while the second is still alive, so taking the intent has to
    // be written out at once and not when the store is destroyed.
    EXPECT_EQ(Open().TakeLaunchIntent(), "") << "a tap opens the game once";
    // Ids 1 and 2 went to the first run. The counter is stored with the rest, so the next run goes
    // on with 3.
    EXPECT_EQ(reopened.Schedule(At(300, "Offer")), 3) << "ids are not reused";
}

TEST_F(LocalNotificationsTest, DueNotificationsAreShownAndRepeatingOnesStay) {
    LocalNotifications notifications = Open();
    notifications.RequestPermission();
    notifications.Schedule(At(100, "Fuel"));
    LocalNotification daily = At(50, "Daily");
    // The interval has the same unit as the fire time. From 50 in steps of 40 the times are 50,
    // 90, 130 and 170.
    daily.repeatInterval = 40;
    notifications.Schedule(daily);
    notifications.Schedule(At(500, "Later"));

    testing_support::LogCapture log;
    notifications.ShowDue(140);
    // "Daily" has missed 50, 90 and 130 by now but is shown once, which with "Fuel" makes two.
    // "Fuel" does not repeat and leaves the schedule, while "Later" at 500 is not due yet.
    ASSERT_EQ(notifications.Displayed().size(), 2u);
    EXPECT_TRUE(log.Contains("Notification shown: Fuel | text"));
    ASSERT_EQ(notifications.Scheduled().size(), 2u);
    EXPECT_EQ(notifications.Scheduled()[0].title, "Daily");
    EXPECT_EQ(notifications.Scheduled()[0].fireTime, 170) << "the next time after now";
    EXPECT_EQ(notifications.Scheduled()[1].title, "Later");

    EXPECT_TRUE(notifications.Tap(notifications.Displayed()[0].id)) << "a shown notification can be tapped";
    EXPECT_FALSE(notifications.Tap(99));
    notifications.DismissAllDisplayed();
    notifications.CancelAllScheduled();
    EXPECT_TRUE(notifications.Displayed().empty());
    EXPECT_TRUE(notifications.Scheduled().empty());
}

// Finding the next time must not overflow. From the lowest to the highest value even the
// difference between now and the fire time does not fit in 64 signed bits, and the next time
// itself can pass the end of the range.
TEST_F(LocalNotificationsTest, ExtremeTimesRepeatOnlyWithinTheClocksRange) {
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int64_t>::max();
    struct Case {
        std::int64_t fireTime;
        std::int64_t interval;
        std::int64_t now;
        std::optional<std::int64_t> next; // none: the repeat ends
    };
    // Second case: lowest + highest is -1, which is not after 0, so one more step gives highest -
    // 1. In the fifth, highest - 10 + 100 lies beyond the range, so the repeat ends. The last
    // steps by 2 from lowest + 1, straight past now at lowest + 2, to lowest + 3.
    for (const Case& c :
         {Case{lowest, 1, highest, std::nullopt}, Case{lowest, highest, 0, highest - 1}, Case{lowest, 1, 0, 1},
          Case{lowest, highest, highest, std::nullopt}, Case{highest - 10, 100, highest - 5, std::nullopt},
          Case{-10, highest, highest, std::nullopt}, Case{lowest + 1, 2, lowest + 2, lowest + 3}}) {
        // Each case has its own folder; in the shared one the schedule of the case before would be
        // loaded as well.
        TempFolder folder;
        LocalNotifications notifications{engine::DataFolder(folder.Path())};
        notifications.RequestPermission();
        LocalNotification repeating = At(c.fireTime, "Daily");
        repeating.repeatInterval = c.interval;
        notifications.Schedule(repeating);

        notifications.ShowDue(c.now);

        // The notification is shown once in every case, whether or not a next time exists.
        EXPECT_EQ(notifications.Displayed().size(), 1u) << c.fireTime << " at " << c.now;
        if (c.next) {
            ASSERT_EQ(notifications.Scheduled().size(), 1u) << c.fireTime << " at " << c.now;
            EXPECT_EQ(notifications.Scheduled()[0].fireTime, *c.next) << c.fireTime << " at " << c.now;
            EXPECT_GT(notifications.Scheduled()[0].fireTime, c.now);
        } else {
            EXPECT_TRUE(notifications.Scheduled().empty()) << c.fireTime << " at " << c.now;
        }
    }
}

// The counter has to stay one above the last id given out. With a 32-bit int, 2147483646 is the
// last id; giving out 2147483647 would overflow the counter, so Schedule refuses with 0 from then
// on.
TEST_F(LocalNotificationsTest, TheLastIdIsNeverPassedAndABadStoredIdIsDamage) {
    const auto file = temp.Path() / LocalNotifications::FileName;
    const std::string stored = R"({"permission":2,"nextId":)" + std::to_string(std::numeric_limits<int>::max() - 1) +
                               R"(,"scheduled":[],"displayed":[],"launchIntent":""})";
    ASSERT_TRUE(engine::AtomicFile::Write(file, engine::ToBytes(stored)).Succeeded());
    LocalNotifications notifications = Open();
    EXPECT_EQ(notifications.Schedule(At(100, "Fuel")), std::numeric_limits<int>::max() - 1);
    testing_support::LogCapture log;
    EXPECT_EQ(notifications.Schedule(At(200, "Repair")), 0);
    EXPECT_TRUE(log.Contains("every notification id has been used"));
    EXPECT_EQ(notifications.Scheduled().size(), 1u);

    // Ids start at 1 and 0 means a refusal, so a stored counter below 1 cannot be used. Both
    // values fit in an int, so it is their range that makes them damage, and the error names the
    // field.
    for (const char* nextId : {"0", "-2147483648"}) {
        const std::string damaged = std::string(R"({"permission":2,"nextId":)") + nextId +
                                    R"(,"scheduled":[],"displayed":[],"launchIntent":""})";
        ASSERT_TRUE(engine::AtomicFile::Write(file, engine::ToBytes(damaged)).Succeeded());
        EXPECT_NE(Open().LoadError().find("nextId"), std::string::npos) << nextId;
    }
}

TEST_F(LocalNotificationsTest, ADamagedFileIsKeptAsideAndStartsEmpty) {
    // The first text is no JSON, the second has a permission outside the known values, and the
    // third an id that is text. The last is well formed and has the expected fields, but 100
    // nested arrays under an extra name still get it refused.
    for (const std::string& content : {std::string("{not json"), std::string(R"({"permission":9})"),
                                       std::string(R"({"permission":2,"nextId":1,"scheduled":[{"id":"x"}],)"
                                                   R"("displayed":[],"launchIntent":""})"),
                                       R"({"permission":2,"nextId":1,"scheduled":[],"displayed":[],"launchIntent":"",)"
                                       R"("nested":)" +
                                           std::string(100, '[') + std::string(100, ']') + "}"}) {
        TempFolder folder;
        const auto file = folder.Path() / LocalNotifications::FileName;
        ASSERT_TRUE(engine::AtomicFile::Write(file, engine::ToBytes(content)).Succeeded());
        // The capture has to exist before the store, since the constructor loads the file and logs
        // the error.
        testing_support::LogCapture log;
        LocalNotifications notifications{engine::DataFolder(folder.Path())};
        EXPECT_FALSE(notifications.LoadError().empty()) << content;
        // Nothing is taken over in part: two of the texts hold the valid permission 2, and the
        // store still starts as if never asked.
        EXPECT_EQ(notifications.Permission(), NotificationPermission::NotRequested);
        EXPECT_TRUE(notifications.Scheduled().empty());
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        // One entry also means that loading writes no new file in place of the damaged one.
        EXPECT_EQ(folder.Entries().size(), 1u) << "the damaged file is kept aside under another name";
        EXPECT_NE(folder.Entries()[0], LocalNotifications::FileName);
    }
}

TEST_F(LocalNotificationsTest, ChannelsAndTheLookOfANotificationOutliveTheRun) {
    {
        LocalNotifications notifications = Open();
        notifications.RegisterChannel({"trelune", "Old"});
        // The fields are given by position, so this line depends on the order of the members in
        // the channel type; moving one there changes what is registered here.
        notifications.RegisterChannel(
            {"orvanta", "Trelune", "Fuel and repairs", 4, true, true, false, true, {0, 250}, -1});
        notifications.DeleteChannel("trelune");
        notifications.RequestPermission();
        LocalNotification look = At(100, "Fuel");
        look.group = "orvanta";
        // 0.5 is exact in binary, so it can be compared for equality after its way through the
        // file.
        look.color = std::array<float, 4>{1.0f, 0.5f, 0.0f, 1.0f};
        look.bigTextStyle = look.showTimestamp = true;
        notifications.Schedule(look);
    }
    const LocalNotifications reopened = Open();
    ASSERT_EQ(reopened.Channels().size(), 1u);
    const engine::LocalNotificationChannel& channel = reopened.Channels()[0];
    EXPECT_EQ(channel.id, "orvanta");
    EXPECT_EQ(channel.description, "Fuel and repairs");
    EXPECT_EQ(channel.importance, 4);
    EXPECT_EQ(channel.vibrationPattern, (std::vector<std::int64_t>{0, 250}));
    EXPECT_EQ(channel.lockScreenVisibility, -1);
    ASSERT_EQ(reopened.Scheduled().size(), 1u);
    const LocalNotification& look = reopened.Scheduled()[0];
    EXPECT_EQ(look.group, "orvanta");
    ASSERT_TRUE(look.color.has_value());
    EXPECT_EQ((*look.color)[1], 0.5f);
    // autoCancel was never set, so it must come back false beside the two flags that were.
    EXPECT_TRUE(look.bigTextStyle && look.showTimestamp && !look.autoCancel);
}

// The stored text has no channel list and its notification no color. Missing settings take their
// defaults and are not damage, unlike a field with a bad value.
TEST_F(LocalNotificationsTest, AFileOfAnEarlierVersionLoadsWithTheNewSettingsAtTheirDefaults) {
    const auto file = temp.Path() / LocalNotifications::FileName;
    ASSERT_TRUE(engine::AtomicFile::Write(file, engine::ToBytes(R"({"permission":2,"nextId":2,"displayed":[],)"
                                                                R"("launchIntent":"","scheduled":[{"id":1,)"
                                                                R"("channel":"orvanta","title":"Fuel","text":"",)"
                                                                R"("smallIcon":"","largeIcon":"","fireTime":10,)"
                                                                R"("repeatInterval":0,"intentData":""}]})"))
                    .Succeeded());
    const LocalNotifications notifications = Open();
    EXPECT_TRUE(notifications.LoadError().empty()) << notifications.LoadError();
    ASSERT_EQ(notifications.Scheduled().size(), 1u);
    EXPECT_FALSE(notifications.Scheduled()[0].color.has_value());
    EXPECT_TRUE(notifications.Channels().empty());
}

// A denial is not final: the second request is answered anew and gives Allowed.
TEST_F(LocalNotificationsTest, ARequestIsAnsweredAsSet) {
    LocalNotifications notifications = Open();
    notifications.SetRequestAnswer(NotificationPermission::Denied);
    EXPECT_EQ(notifications.RequestPermission(), NotificationPermission::Denied);
    notifications.SetRequestAnswer(NotificationPermission::Allowed);
    EXPECT_EQ(notifications.RequestPermission(), NotificationPermission::Allowed);
}

TEST_F(LocalNotificationsTest, TheLocalHourFollowsTheTimeZone) {
    // POSIX zone text counts hours west of Greenwich, so "JST-9" is nine hours ahead of UTC. Three
    // hours after the epoch it is 3 o'clock in UTC and 12 in that zone.
    for (const auto& [zone, hour] : {std::pair{"JST-9", 12}, std::pair{"UTC0", 3}}) {
        const testing_support::ScopedTimeZone scoped(zone);
        EXPECT_EQ(engine::LocalHourOf(3 * 3600), hour) << zone;
    }
}

} // namespace
