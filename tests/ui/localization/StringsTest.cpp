/*
 * Checks how game values such as cloud responses, event goals, score types and car groups turn
 * into text for the player. The helpers choose a key, look it up in the current table and, where
 * the row is a pattern, fill in a number or name. An unknown key comes back as itself, so many
 * tests leave its row out and compare the returned key, which shows the mapping without needing a
 * translation.
 */
#include "ui/localization/Strings.h"

#include "data/records/ScoreType.h"
#include "support/LogCapture.h"
#include "ui/localization/LocalizationTest.h"

#include <gtest/gtest.h>

namespace {

using Module::Cars::CarGroup;
using Module::Core::Atmosphere;

class StringsTest : public testing_support::LocalizationTest {
protected:
    void SetUp() override {
        LocalizationTest::SetUp();
        UseContent({"EN"});
        WriteTable("EN", {{"Format.Lv", "Lv. {0}"},
                          {"Broken", "Level {1}"},
                          {"Goal_Pos1st", "Win"},
                          {"Format.Goal_Pos", "Finish {0}"},
                          {"Format.Goal_Turbo", "Turbo for {0}"},
                          {"Format.Goal_Speed", "Speed for {0}"},
                          {"Format.Sec", "{0} s"},
                          {"Notify.Err.Server500", "Server error ({0})"},
                          {"Notify.Err.SignGms", "Sign-in to {0} failed"},
                          {"EventDetail.Snowy", "SNOWY"},
                          {"GameType.Rallycross", "RALLYCROSS"}});
    }
};

TEST_F(StringsTest, LocalizeGivesNothingForNoKeyAndTheKeyForAnUnknownOne) {
    EXPECT_EQ(Strings::Localize(""), "");
    EXPECT_EQ(Strings::Localize("Unknown.Key"), "Unknown.Key");
    EXPECT_EQ(Strings::Localize(Atmosphere::Snowy), "SNOWY");
}

TEST_F(StringsTest, LocalizeFormatFillsTheTextAndGivesNothingWhenItDoesNotFit) {
    testing_support::LogCapture log;

    EXPECT_EQ(Strings::LocalizeFormat("Format.Lv", 7), "Lv. 7");
    // An empty optional is filled in as empty text and is not an error.
    EXPECT_EQ(Strings::LocalizeFormat("Format.Lv", std::nullopt), "Lv. ");
    EXPECT_EQ(Strings::LocalizeFormat("", 7), "");
    // Up to here nothing may be logged, not even for the empty key. Just the pattern that cannot
    // be filled adds an error, and its result is empty instead of a half-filled text.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    EXPECT_EQ(Strings::LocalizeFormat("Broken", 7), "");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

// Success and an account conflict give no notice. The two server errors share one row and differ
// by the response number put into it.
TEST_F(StringsTest, CloudResponsesGiveTheirNotices) {
    EXPECT_EQ(Strings::GetNotificationErrorFromCloudResponse(CloudResponse::Success), "");
    EXPECT_EQ(Strings::GetNotificationErrorFromCloudResponse(CloudResponse::AccountConflict), "");
    EXPECT_EQ(Strings::GetNotificationErrorFromCloudResponse(CloudResponse::ServerError), "Server error (-400)");
    EXPECT_EQ(Strings::GetNotificationErrorFromCloudResponse(CloudResponse::ServerMaintenanceError),
              "Server error (-500)");
    EXPECT_EQ(Strings::GetNotificationErrorFromCloudResponse(CloudResponse::GMSSignInError),
              "Sign-in to Trelune Online failed");
    EXPECT_EQ(Strings::GetNotificationErrorFromCloudResponse(CloudResponse::UserBlocked), "Dialog.Msg.Suspended");
    // Numbers cast to the enum, without a notice of their own, get the general one.
    EXPECT_EQ(Strings::GetNotificationErrorFromCloudResponse(static_cast<CloudResponse>(14)), "Notify.Err.Unexpected");
    EXPECT_EQ(Strings::GetNotificationErrorFromCloudResponse(static_cast<CloudResponse>(40)), "Notify.Err.Unexpected");
}

// First place has its own text, and other places use the pattern. The value is read by goal type:
// 1500 is a length in metres for Turbo, while 2999 is milliseconds for HiSpeed and is cut to 2 s.
// An unknown type gives empty text.
TEST_F(StringsTest, EventGoalsAreDescribed) {
    EXPECT_EQ(Strings::GetEventGoalDescription(EventGoalType::Position, 1), "Win");
    EXPECT_EQ(Strings::GetEventGoalDescription(EventGoalType::Position, 3), "Finish 3");
    EXPECT_EQ(Strings::GetEventGoalDescription(EventGoalType::Turbo, 1500), "Turbo for 1,500 M");
    EXPECT_EQ(Strings::GetEventGoalDescription(EventGoalType::HiSpeed, 2999), "Speed for 2 s");
    EXPECT_EQ(Strings::GetEventGoalDescription(static_cast<EventGoalType>(9), 3), "");
}

TEST_F(StringsTest, GameValuesMapToKeysAndTexts) {
    EXPECT_EQ(Strings::GetTitleByLocation("vs_game_over"), "Ingame.RaceRewards");
    EXPECT_EQ(Strings::GetTitleByLocation("notification_box"), "FreeRewards");
    // An unlisted location gets the general title.
    EXPECT_EQ(Strings::GetTitleByLocation("anywhere"), "Ingame.Rewards");
    EXPECT_EQ(Strings::GetRewardedIntDialogTitle(FundType::Fuel), "Dialog.Title.NoFuel");
    // Bundle shares the cash title.
    EXPECT_EQ(Strings::GetRewardedIntDialogTitle(FundType::Bundle), "Dialog.Title.NoCash");
    EXPECT_EQ(Strings::ScoreType2Str(ScoreType::Drift), "Common.DriftPts");
    EXPECT_EQ(Strings::ScoreType2Str(ScoreType::Time), "Common.TotalTime");
    EXPECT_EQ(Strings::EventSlot2GameType(EventSlotType::Rallycross_2), "RALLYCROSS");
    // The table has no rows for car groups, so these names do not depend on the translations.
    EXPECT_EQ(Strings::ToStr(CarGroup::CLASSIC), "CLASSIC");
    EXPECT_EQ(Strings::ToStr(CarGroup::GRC), "WORLD RALLY");
    EXPECT_EQ(Strings::GetShortCarGroup(CarGroup::RX), "RX");
    EXPECT_EQ(Strings::GetShortCarGroup(CarGroup::GRC), "W. RALLY");
}

} // namespace
