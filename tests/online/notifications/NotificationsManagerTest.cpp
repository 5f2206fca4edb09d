/*
 * Checks the notification manager from templates to device: which notifications it plans, with
 * what times and texts, how it hands over taps, and when and how it asks for permission. Made
 * builds a manager from JSON templates and starts it on a device store in a temporary folder; the
 * tests then read the plan back from that store. The player's name, the asked flags and the
 * switches per kind are shared player data, and the permission dialogs run on the popup menu by
 * stepping frames. State the manager reads at its start, such as a tap or old channels, must be on
 * the device before Made.
 */
#include "../OnlineMenuTest.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerProfileData.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/Json.h"
#include "engine/device/LocalNotifications.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Preferences.h"
#include "online/notifications/NotificationsManager.h"
#include "race/flow/NotificationIntentData.h"
#include "support/LogCapture.h"
#include "support/ScopedTimeZone.h"
#include "support/TempFolder.h"
#include "ui/localization/Strings.h"
#include "ui/overlays/PopupMenu.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace online_tests {
namespace {

using Module::Core::Category;
using Module::Online::NotificationPermissionType;
using Module::Online::NotificationsManager;
using Module::Online::PermissionState;

constexpr std::int64_t Hour = 3600;

// Counts the reports instead of looking for one, so that a test can show that a further tap added
// none.
int Reports(const testing_support::LogCapture& log) {
    return static_cast<int>(std::count_if(log.Entries().begin(), log.Entries().end(), [](const auto& entry) {
        return entry.message.find("notification reported") != std::string::npos;
    }));
}

// A notification manager on a device store of the test's own, with the dialog menu in place.
class NotificationsManagerTest : public OnlineMenuTest {
protected:
    // Midnight UTC of the test's day.
    static constexpr std::int64_t Midnight = Now - Now % 86400;

    NotificationsManagerTest() : OnlineMenuTest(std::vector<std::string>{"menu_PopupMenu"}) {}

    void SetUp() override {
        OnlineMenuTest::SetUp();
        // The asked flags live in the device's preferences, which outlive a test.
        engine::Preferences::Shared().DeleteAll();
        // Allowed is the starting point, so scheduling tests need no permission step; the
        // permission tests set their own state after Made.
        device.SetPermission(engine::NotificationPermission::Allowed);
    }
    void TearDown() override {
        // The manager works on the device store and the menu scene, so it goes before them.
        notifications.reset();
        OnlineMenuTest::TearDown();
    }

    // A manager made from the templates given, set up on the device.
    NotificationsManager& Made(const std::vector<engine::Json>& templates) {
        // Replaces and destroys any earlier manager, so a reference from an earlier call is no
        // longer valid. The templates and the device have to be in place before Initialize, which
        // registers the channel and takes over a waiting tap.
        notifications = std::make_unique<NotificationsManager>();
        notifications->Deserialize({{"treluneChannel", {{"Name", "Trelune"}, {"Style", 4}, {"Privacy", -1}}},
                                    {"notificationsData", engine::Json(templates)}});
        notifications->UseDevice(device);
        notifications->Initialize();
        return *notifications;
    }
    // The category is always set from the argument, but the fuel text is only a default: a test
    // that passes its own bodies keeps them.
    static engine::Json Template(int category, engine::Json extra = engine::Json::object()) {
        extra["category"] = category;
        if (!extra.contains("bodies")) {
            extra["bodies"] = {"Push.Msg.Fuel"};
        }
        return extra;
    }
    // The dialog menu's dialog, answered.
    static void Answer(bool yes) {
        // A dialog has to be showing. When the answer leads to another one, that is already up
        // once this returns.
        Module::UI::PopupMenu& dialog = *Module::UI::PopupMenu::Instance();
        (yes ? dialog.buttonPositive : dialog.buttonNegative)->OnClickListener.Invoke();
        // The close animation, then the dialog's displaying flag clears.
        StepSeconds(1.5f);
    }
    static std::string DialogMessage() { return Module::UI::PopupMenu::Instance()->message->Text(); }

    // The order matters: the device is built on the folder's path, and members are destroyed in
    // reverse, so the manager goes before the device and the device before its folder.
    testing_support::TempFolder folder;
    engine::LocalNotifications device{engine::DataFolder(folder.Path())};
    std::unique_ptr<NotificationsManager> notifications;
};

// The expected plan for one template: the fire times in seconds after Now, in the order planned,
// and the repeat interval, 0 for none.
struct IntervalCase {
    bool repeat;
    std::vector<std::int64_t> fireIn;
    std::int64_t repeatInterval;
};

class IntervalTest : public NotificationsManagerTest, public testing::WithParamInterface<IntervalCase> {};

// A fire time of 0 means one interval from now, here 3600. With repeat there is a single
// notification that recurs every 3600 s; without it there are two single ones, the second a
// reminder at 3600 + 3600 = 7200.
TEST_P(IntervalTest, AZeroFireTimeUsesTheTemplatesIntervalThenRepeatsOrReminds) {
    Made({Template(2, {{"remindInterval", 3600}, {"repeat", GetParam().repeat}})})
        .ScheduleNotification(Category::Fuel, 0, "", "");
    std::vector<std::int64_t> fireIn;
    for (const engine::LocalNotification& planned : device.Scheduled()) {
        fireIn.push_back(planned.fireTime - Now);
        EXPECT_EQ(planned.repeatInterval, GetParam().repeatInterval);
        // This is the channel's id, which differs from the name players see, "Trelune".
        EXPECT_EQ(planned.channel, "orvanta");
        EXPECT_EQ(planned.group, "orvanta");
    }
    EXPECT_EQ(fireIn, GetParam().fireIn);
}

INSTANTIATE_TEST_SUITE_P(Templates, IntervalTest,
                         testing::Values(IntervalCase{true, {3600}, 3600}, IntervalCase{false, {3600, 7200}, 0}));

TEST_F(NotificationsManagerTest, AZeroFireTimeWithoutAnIntervalSchedulesNothing) {
    // Fuel has a template but neither a time nor an interval. Repair on the next line has a time
    // but no template. Either gap is enough to plan nothing.
    Made({Template(2)}).ScheduleNotification(Category::Fuel, 0, "", "");
    notifications->ScheduleNotification(Category::Repair, Now + 100, "", "");
    EXPECT_TRUE(device.Scheduled().empty());
}

struct MorningCase {
    const char* zone;
    std::int64_t localOffset; // seconds east of UTC
    std::int64_t localTime;   // seconds past local midnight
    std::int64_t movedTo;
};

class MorningTest : public NotificationsManagerTest, public testing::WithParamInterface<MorningCase> {};

TEST_P(MorningTest, EarlyMorningFireTimesMoveToTheSameMinutePastTen) {
    // The zone has to be set before scheduling, because the manager decides by the local hour.
    const testing_support::ScopedTimeZone zone(GetParam().zone);
    // The next day's local midnight as UTC seconds. For nine hours east it is 86400 - 32400 =
    // 54000 s after the test's midnight, which is 15:00 UTC.
    const std::int64_t localMidnight = Midnight + 86400 - GetParam().localOffset;
    Made({Template(7, {{"preventAM", true}})})
        .ScheduleNotification(Category::ComeBack, localMidnight + GetParam().localTime, "", "");
    ASSERT_EQ(device.Scheduled().size(), 1u);
    // Only the hour changes: 03:25 is 12300 s past midnight and becomes 37500, or 10:25. 10:00
    // itself stays. In the eastern row 03:25 local is 18:25 UTC, so code that read the UTC hour
    // would leave it alone and fail.
    EXPECT_EQ(device.Scheduled()[0].fireTime - localMidnight, GetParam().movedTo);
}

// Time zones are written in POSIX form, so the test needs no zone database; "JST" stands for a culture without a
// morning designator, which the local hour decides for as well.
INSTANTIATE_TEST_SUITE_P(LocalTimes, MorningTest,
                         testing::Values(MorningCase{"UTC0", 0, 3 * Hour + 25 * 60, 10 * Hour + 25 * 60},
                                         MorningCase{"UTC0", 0, 9 * Hour + 59 * 60, 10 * Hour + 59 * 60},
                                         MorningCase{"UTC0", 0, 10 * Hour, 10 * Hour},
                                         MorningCase{"UTC0", 0, 0, 10 * Hour},
                                         MorningCase{"UTC0", 0, 23 * Hour, 23 * Hour},
                                         MorningCase{"JST-9", 9 * Hour, 3 * Hour + 25 * 60, 10 * Hour + 25 * 60}));

// One template title with a slot, and what becomes of it for a given flag and argument.
struct TitleCase {
    bool titleFormatted;
    const char* argument;
    const char* title;
};

class TitleTest : public NotificationsManagerTest, public testing::WithParamInterface<TitleCase> {};

TEST_P(TitleTest, TheTitlesSlotTakesTheArgumentOnlyWhenTheTemplateSaysSo) {
    Made({Template(3, {{"titles", {"Push.Title.RepairFormatted"}}, {"titleFormatted", GetParam().titleFormatted}})})
        .ScheduleNotification(Category::Repair, Now + 100, "", GetParam().argument);
    ASSERT_EQ(device.Scheduled().size(), 1u);
    EXPECT_EQ(device.Scheduled()[0].title, GetParam().title);
}

// The slot is filled only with the flag set and an argument present; in the other two rows "{0}"
// stays in the title as it is.
INSTANTIATE_TEST_SUITE_P(Arguments, TitleTest,
                         testing::Values(TitleCase{true, "Vantor 7", "Vantor 7 is repaired"},
                                         TitleCase{false, "Vantor 7", "{0} is repaired"},
                                         TitleCase{true, "", "{0} is repaired"}));

TEST_F(NotificationsManagerTest, WithoutTitlesTheGamesNameIsTheTitle) {
    Made({Template(2)}).ScheduleNotification(Category::Fuel, Now + 100, "", "");
    ASSERT_EQ(device.Scheduled().size(), 1u);
    EXPECT_EQ(device.Scheduled()[0].title, "Trelune");
}

struct UserCase {
    const char* username;
    const char* text;
};

class UserNameTest : public NotificationsManagerTest, public testing::WithParamInterface<UserCase> {};

TEST_P(UserNameTest, ThePlayersNameFillsTheUserSlot) {
    // Set before scheduling, because the text is completed when the notification is planned. An
    // empty name gives "Racer".
    PlayerDB::User().username = GetParam().username;
    Made({Template(2, {{"bodies", {"Push.Msg.Fuel2"}}})}).ScheduleNotification(Category::Fuel, Now + 100, "", "");
    ASSERT_EQ(device.Scheduled().size(), 1u);
    EXPECT_EQ(device.Scheduled()[0].text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Names, UserNameTest,
                         testing::Values(UserCase{"", "Racer, your tank is full. The next stage is waiting!"},
                                         UserCase{"Mika", "Mika, your tank is full. The next stage is waiting!"}));

TEST_F(NotificationsManagerTest, TheReminderTakesItsOwnTextsAndTheTemplatesLook) {
    PlayerDB::User().username = "Mika";
    Made({Template(4, {{"titles", {"Push.Title.OfferFormatted"}},
                       {"titleFormatted", true},
                       {"bodies", {"Push.Msg.CarOffer"}},
                       {"color", {1.0, 0.5, 0.0, 1.0}},
                       {"smallIcon", "icon_small"},
                       {"remindInterval", 600},
                       {"reminderTitle", "Push.Title.ComeBackReminder"},
                       {"reminderBody", "Push.Msg.OfferReminder"}})})
        .ScheduleNotification(Category::CarOffer, Now + 100, R"({"category":4,"value":1})", "Kestrel");
    // One call plans two notifications. The first fires at the given time, Now + 100, and the
    // reminder one remindInterval later, at 100 + 600 = 700.
    ASSERT_EQ(device.Scheduled().size(), 2u);
    const engine::LocalNotification& first = device.Scheduled()[0];
    const engine::LocalNotification& reminder = device.Scheduled()[1];
    // The argument fills the first title, while the reminder's title takes the player's name.
    EXPECT_EQ(first.title, "Kestrel: last chance");
    EXPECT_EQ(first.smallIcon, "icon_small");
    EXPECT_TRUE(first.bigTextStyle && first.showTimestamp && !first.autoCancel);
    ASSERT_TRUE(first.color.has_value());
    EXPECT_EQ((*first.color)[1], 0.5f);
    EXPECT_EQ(reminder.fireTime, Now + 700);
    EXPECT_EQ(reminder.title, "Still there, Mika?");
    EXPECT_EQ(reminder.text, "The last hours of your offer. Do not miss it!");
    // Both carry the same data, so a tap on the reminder leads to the same place as a tap on the
    // first.
    EXPECT_EQ(reminder.intentData, first.intentData);
}

TEST_F(NotificationsManagerTest, AnAllZeroColourIsNone) {
    // This template gives no color, and the plan must then hold no color at all rather than a
    // black, fully transparent one.
    Made({Template(2)}).ScheduleNotification(Category::Fuel, Now + 100, "", "");
    ASSERT_EQ(device.Scheduled().size(), 1u);
    EXPECT_FALSE(device.Scheduled()[0].color.has_value());
}

TEST_F(NotificationsManagerTest, NothingIsScheduledWhileThePermissionIsDeniedOrPending) {
    for (const PermissionState state : {PermissionState::Denied, PermissionState::Pending}) {
        // Made starts a new manager for each state, so the second pass does not depend on what the
        // first one set.
        Made({Template(2)}).SetPermission(state);
        notifications->ScheduleNotification(Category::Fuel, Now + 100, "", "");
        EXPECT_TRUE(device.Scheduled().empty());
    }
}

TEST_F(NotificationsManagerTest, TheLegacyChannelsGoAndTheGamesChannelIsRegistered) {
    // Channels stay on the device, so ids from before have to be removed explicitly; after the
    // start only the game's own may remain.
    for (const char* legacy : {"trelune", "trelune_events", "trelune_vs"}) {
        device.RegisterChannel({legacy});
    }
    Made({});
    ASSERT_EQ(device.Channels().size(), 1u);
    const engine::LocalNotificationChannel& channel = device.Channels()[0];
    EXPECT_EQ(channel.id, "orvanta");
    EXPECT_EQ(channel.name, "Trelune");
    EXPECT_EQ(channel.importance, 4);
    EXPECT_EQ(channel.lockScreenVisibility, -1);
}

TEST_F(NotificationsManagerTest, TheTapThatOpenedTheGameIsHandedOverOnceAndReportedHalfASecondLater) {
    testing_support::LogCapture log;
    engine::LocalNotification shown;
    shown.fireTime = Now - 10;
    shown.intentData = Module::Core::NotificationIntentData(Category::Repair, 30001, "").ToJson();
    // The tap is made before the manager exists, as when a tap launches the game. The notification
    // has to be planned and shown first, since the tap refers to its id.
    const int id = device.Schedule(shown);
    device.ShowDue(Now);
    ASSERT_TRUE(device.Tap(id));
    Made({});
    // Starting up also clears what was still planned or displayed.
    EXPECT_TRUE(device.Scheduled().empty());
    EXPECT_TRUE(device.Displayed().empty());
    // The report waits half a second, so it is absent right after the start and present after 0.6
    // s.
    EXPECT_FALSE(log.Contains("notification reported"));
    StepSeconds(0.6f);
    EXPECT_TRUE(log.Contains("a tap on a Repair notification reported"));

    ASSERT_TRUE(device.Tap(device.Schedule(shown)));
    notifications->ApplicationFocus(true);
    StepSeconds(0.6f);
    // A focus gain without a loss before it hands over nothing; the next foregrounding does.
    EXPECT_EQ(Reports(log), 1);
    // A loss followed by a gain counts as a foregrounding, and the tap left waiting above is
    // reported now, which makes two.
    notifications->ApplicationFocus(false);
    notifications->ApplicationFocus(true);
    StepSeconds(0.6f);
    EXPECT_EQ(Reports(log), 2);
}

TEST_F(NotificationsManagerTest, AnUnreadableTapIsNotReported) {
    testing_support::LogCapture log;
    engine::LocalNotification shown;
    shown.fireTime = Now - 10;
    // The closing brace is missing and the category is text, so no intent can be read. The tap
    // itself still succeeds on the device; the manager has to drop it without a report.
    shown.intentData = "{\"category\": \"not a number\"";
    ASSERT_TRUE(device.Tap(device.Schedule(shown)));
    Made({});
    StepSeconds(0.6f);
    EXPECT_FALSE(log.Contains("notification reported"));
}

// A permission state, the two asked flags, and whether a request of the given type should then be
// made.
struct AskCase {
    PermissionState state;
    bool globalAsked;
    // Sets the flag of the Events type only; the FreeGift row uses it to show that one type's flag
    // does not hold back another.
    bool reasonAsked;
    NotificationPermissionType type;
    bool ask;
};

class AskTest : public NotificationsManagerTest, public testing::WithParamInterface<AskCase> {};

TEST_P(AskTest, WhetherToAskFollowsTheStateAndTheAskedFlags) {
    Made({}).SetPermission(GetParam().state);
    if (GetParam().globalAsked) {
        PlayerDB::Settings().SetNotificationPermissionRequested();
    }
    if (GetParam().reasonAsked) {
        PlayerDB::Settings().SetEventsNotificationPermissionRequested();
    }
    EXPECT_EQ(notifications->ShouldAskForPermission(GetParam().type), GetParam().ask);
}

using Type = NotificationPermissionType;
// Generic asks again after a denial even though the game has asked before. The other types ask
// only while the state is NotRequested and neither the game-wide flag nor their own is set. A type
// outside the enum is never asked for.
INSTANTIATE_TEST_SUITE_P(States, AskTest,
                         testing::Values(AskCase{PermissionState::Allowed, false, false, Type::Generic, false},
                                         AskCase{PermissionState::Denied, true, false, Type::Generic, true},
                                         AskCase{PermissionState::Denied, false, false, Type::Events, false},
                                         AskCase{PermissionState::NotRequested, true, false, Type::Events, false},
                                         AskCase{PermissionState::NotRequested, true, false, Type::FreeGift, false},
                                         AskCase{PermissionState::NotRequested, false, false, Type::Events, true},
                                         AskCase{PermissionState::NotRequested, false, true, Type::Events, false},
                                         AskCase{PermissionState::NotRequested, false, true, Type::FreeGift, true},
                                         AskCase{PermissionState::NotRequested, false, false, static_cast<Type>(9),
                                                 false}));

TEST_F(NotificationsManagerTest, WithoutABackEndNothingIsAsked) {
    // It never got a device, so it has no platform to consult; each question must answer false
    // instead of reaching for one.
    NotificationsManager unset;
    EXPECT_FALSE(unset.ShouldAskForPermission(Type::Generic));
    EXPECT_FALSE(unset.ShouldAskForPermission());
    EXPECT_FALSE(unset.HasPermission());
}

TEST_F(NotificationsManagerTest, AFuelRequestAnsweredNoSwitchesFuelOffAndPointsToTheSettings) {
    Made({}).SetPermission(PermissionState::NotRequested);
    // Nobody awaits the request. It moves on as frames are stepped, so the dialog appears only
    // after the steps below.
    notifications->RequestPermission(Type::Fuel).Forget();
    Step(2);
    ASSERT_TRUE(Module::UI::PopupMenu::Displaying());
    EXPECT_EQ(DialogMessage(), Strings::Localize("Dialog.Msg.AllowPushFuel"));
    // The no closes the first dialog and brings up a second, which points to the settings; the yes
    // further down only dismisses that one.
    Answer(false);
    ASSERT_TRUE(Module::UI::PopupMenu::Displaying());
    EXPECT_EQ(DialogMessage(), Strings::Localize("Dialog.Msg.PushSettings"));
    Answer(true);
    PlayerSettingsData& settings = PlayerDB::Settings();
    // notFuel is true while fuel notifications are on, so a refusal clears it.
    EXPECT_FALSE(settings.notFuel);
    EXPECT_TRUE(settings.GetFuelNotificationPermissionRequested());
    // The system was never asked, so only the fuel flag is set. That is why FreeGift may still ask
    // below while Fuel may not.
    EXPECT_FALSE(settings.GetNotificationPermissionRequested());
    EXPECT_FALSE(notifications->ShouldAskForPermission(Type::Fuel));
    EXPECT_TRUE(notifications->ShouldAskForPermission(Type::FreeGift));
    EXPECT_EQ(notifications->Platform()->Permission(), PermissionState::NotRequested);
}

// What the system answers to the request, the state that must be stored for it, and whether the
// settings dialog follows.
struct AnswerCase {
    engine::NotificationPermission systemAnswer;
    PermissionState state;
    bool settingsShown;
};

class AnswerYesTest : public NotificationsManagerTest, public testing::WithParamInterface<AnswerCase> {};

TEST_P(AnswerYesTest, AYesStartsTheSystemsRequestAndRecordsItsAnswer) {
    // The store answers with this value when the manager asks the system, so it has to be set
    // before the dialog is confirmed.
    device.SetRequestAnswer(GetParam().systemAnswer);
    Made({}).SetPermission(PermissionState::NotRequested);
    notifications->RequestPermission(Type::Repair).Forget();
    Step(2);
    Answer(true);
    Step(3);
    EXPECT_EQ(notifications->Platform()->Permission(), GetParam().state);
    // A yes in the game followed by the system's denial ends in the settings dialog; a granted
    // request ends without one.
    EXPECT_EQ(Module::UI::PopupMenu::Displaying(), GetParam().settingsShown);
    PlayerSettingsData& settings = PlayerDB::Settings();
    // This time the system was asked, so the game-wide flag is set whatever the answer was.
    EXPECT_TRUE(settings.GetNotificationPermissionRequested());
    // The switch for the kind follows the system's answer, not the player's yes.
    EXPECT_EQ(settings.notRepair, GetParam().state == PermissionState::Allowed);
}

INSTANTIATE_TEST_SUITE_P(
    SystemAnswers, AnswerYesTest,
    testing::Values(AnswerCase{engine::NotificationPermission::Allowed, PermissionState::Allowed, false},
                    AnswerCase{engine::NotificationPermission::Denied, PermissionState::Denied, true}));

// A denied state leaves an Events request nothing to ask, yet the request still counts as made.
// The events switch stays on, because the player refused nothing here.
TEST_F(NotificationsManagerTest, AnEventsRequestWhenDeniedShowsNoDialogAndOnlyMarksTheGameAsked) {
    Made({}).SetPermission(PermissionState::Denied);
    notifications->RequestPermission(Type::Events).Forget();
    Step(2);
    EXPECT_FALSE(Module::UI::PopupMenu::Displaying());
    PlayerSettingsData& settings = PlayerDB::Settings();
    EXPECT_TRUE(settings.GetNotificationPermissionRequested());
    EXPECT_TRUE(settings.notEvents);
}

TEST_F(NotificationsManagerTest, ThePlatformRequestAsksWithoutADialog) {
    Made({}).SetPermission(PermissionState::NotRequested);
    notifications->RequestPlatformPermission().Forget();
    Step(4);
    EXPECT_FALSE(Module::UI::PopupMenu::Displaying());
    // The test sets no answer of its own, so this relies on the device store granting a request by
    // default.
    EXPECT_TRUE(notifications->HasPermission());
    EXPECT_TRUE(PlayerDB::Settings().GetNotificationPermissionRequested());
}

TEST_F(NotificationsManagerTest, TheContentHasATemplateWithTextsForEveryPlannedKind) {
    // Loads the game's own manager from its resources instead of building one with Made, so this
    // test guards the shipped data.
    const NotificationsManager* content = engine::Resources::Load<NotificationsManager>("NotificationsManager");
    ASSERT_NE(content, nullptr);
    std::vector<int> kinds;
    for (const Module::Online::MobileNotificationData& entry : content->Templates()) {
        kinds.push_back(static_cast<int>(entry.category));
        for (const std::string& key : entry.titles) {
            // Localize gives the key back when it has no text for it, so an unchanged key means a
            // missing translation entry.
            EXPECT_NE(Strings::Localize(key), key);
        }
        for (const std::string& key : entry.bodies) {
            EXPECT_NE(Strings::Localize(key), key);
        }
    }
    // The comparison includes the order, so adding, removing or moving a template in the content
    // means changing this list as well.
    EXPECT_EQ(kinds, (std::vector<int>{0, 2, 3, 4, 5, 7, 9}));
    EXPECT_EQ(content->Channel().Name, "Trelune");
}

} // namespace
} // namespace online_tests
