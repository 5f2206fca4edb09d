/*
 * Fills every record of a player's save, resets it and checks what starts again, what is kept and
 * when the result reaches the disk. ResetTest saves that player, keeps a JSON copy of it in
 * `before` and moves the clock on by a second, so later stamps read start + 1. Records that are
 * wholly new or wholly kept go through one parameterised test; those reset in part have tests of
 * their own. The last tests make the write or a listener fail during the reset.
 */
#include "PlayerDataTest.h"

#include "data/records/PlayerDataContainer.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerLogData.h"
#include "data/records/PlayerProfileData.h"
#include "data/records/PlayerSettingsData.h"
#include "data/records/PurchasingData.h"
#include "data/settings/DefaultOptions.h"
#include "engine/core/Json.h"
#include "engine/storage/ScopedWriteFault.h"
#include "foundation/input/SteeringControl.h"
#include "support/LogCapture.h"

#include <cerrno>
#include <stdexcept>

namespace {

using data_test::PlayerDataTest;
using engine::Json;
using Error = PlayerDB::Error;

// A player some way into the game, with something in every record.
void PlayALittle() {
    // The values are chosen to differ from those a reset gives, since a field already at its
    // default would pass whether it was reset or not.
    PlayerDataContainer& data = PlayerDB::Data();
    data.Profile.xp = 12000;
    data.Profile.rank = 9;
    data.Profile.username = "Kept Name";
    data.Profile.avatars = {1, 4};
    data.Profile.lastSync = 5;
    data.Inventory.cash = 90000;
    data.Inventory.loanCash = 1000;
    data.Inventory.purchasedGold = 500;
    data.Inventory.purchaseData = {PurchasingData{3, "gold_pack", "order", "token", 1420, 7, "sid"}};
    data.Inventory.currentSubscription = SubData{"premium_week", 99, 1};
    data.Cars.cars[30001] = VehicleData(30001, 0);
    data.Games.completedSeasons = 2;
    data.Rewards.claimedDailyRewards = {ClaimedDailyReward{}};
    data.Misc.tutorialProgress = TutorialProgress::CreateProfile;
    data.Misc.tutorialLivery = true;
    data.Misc.tutorialPathToGlory = true;
    data.Misc.tutorialRepair = true;
    data.Settings.language = "FR";
    data.Settings.gfx = RenderingQuality::Ultra;
    data.Settings.camAngle = CameraAngle::FPS;
    data.Settings.steeringSens = 70;
    data.Settings.steeringControl = SteeringControl::Tilt;
    data.Settings.autoThrottle = false;
    data.Settings.autoHandbrake = false;
    data.Settings.assists = false;
    data.Metric.totalPlayedNum = 40;
    data.Collection.CollectTrophy(9, 3, true);
    data.Ads.lastAdView = 123;
    data.Bugs.reports = {BugReportData{41, "a@b.c", "stuck", "", 1, 0, false}};
    data.Messages.messages = {PlayerMessageData{2, 1, "Message.DiskFullTitle", "", 1, 0, false, false}};
    data.Log.AddLog("auto", "an old problem");
    data.Obselete_DailyRewards.claimedDailyRewards = {ClaimedDailyReward{}};
}

class ResetTest : public PlayerDataTest {
protected:
    void SetUp() override {
        // The base fixture has to be ready first: everything below writes to its folder.
        PlayerDataTest::SetUp();
        PlayALittle();
        ASSERT_EQ(PlayerDB::Save(false, "test@Reset"), Error::None);
        PlayerDB::SetControlScheme(ControlScheme::ButtonsAuto, {ButtonMap{}}, true);
        // On disk before a test fails writes.
        ASSERT_EQ(PlayerDB::Flush("test@Reset"), Error::None);
        // The conversion to Json makes a copy, so the reset cannot change it.
        before = PlayerDB::Data();
        // Within two seconds of the last write: the reset must be written all the same.
        At(1);
    }

    Json before;
};

TEST_F(ResetTest, IsWrittenAtOnceAndSurvivesTheReload) {
    PlayerDB::ResetData();
    EXPECT_TRUE(PlayerDB::DataLoaded());
    // No flush is called here, so a finished write has to be the reset's own doing.
    EXPECT_FALSE(PlayerDB::SavePending());
    EXPECT_EQ(PlayerDB::User().xp, 0);
    EXPECT_EQ(Stored(), Json(PlayerDB::Data()));
    EXPECT_EQ(Stored()["Profile"]["xp"], 0);
    // SetUp stored a default button layout; the reset deletes that file too.
    EXPECT_FALSE(std::filesystem::exists(Folder() / PlayerDB::SCHEME_FILE));
}

// Which records a profile reset starts again and which it keeps.
struct RecordCase {
    // The record's key in the JSON container, also used as the name of the test.
    const char* record;
    bool kept;
};

class ResetRecordTest : public ResetTest, public testing::WithParamInterface<RecordCase> {};

TEST_P(ResetRecordTest, RecordIsNewOrKept) {
    const RecordCase& c = GetParam();
    PlayerDB::ResetData();
    const Json after = Json(PlayerDB::Data())[c.record];
    if (c.kept) {
        EXPECT_EQ(after, before[c.record]);
        return;
    }
    // An untouched container is the measure of a new record, so no defaults are repeated here.
    PlayerDataContainer fresh;
    EXPECT_EQ(after, Json(fresh)[c.record]);
}

// Profile, Inventory, Settings, Misc and Log are not listed because each is only partly reset; the
// tests below take them field by field.
INSTANTIATE_TEST_SUITE_P(PlayerDB, ResetRecordTest,
                         testing::Values(RecordCase{"Cars", false}, RecordCase{"Games", false},
                                         RecordCase{"Rewards", false}, RecordCase{"Metric", false},
                                         RecordCase{"Collection", false}, RecordCase{"Ads", true},
                                         RecordCase{"Obselete_DailyRewards", true}, RecordCase{"Bugs", true},
                                         RecordCase{"Messages", true}),
                         [](const testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.record); });

TEST_F(ResetTest, TheProfileIsClearedAndTheDeletionStampedHereAndInTheLog) {
    PlayerDB::ResetData();
    const PlayerProfileData& profile = PlayerDB::User();
    EXPECT_EQ(profile.xp, 0);
    EXPECT_EQ(profile.rank, 0);
    // The player had avatars 1 and 4. A cleared profile does not have an empty set, but the one
    // avatar 1.
    EXPECT_EQ(profile.avatars, std::set<std::int32_t>{1});
    EXPECT_EQ(profile.lastSync, 0);
    EXPECT_EQ(profile.username, "Kept Name");
    // The clock stands one second after the start, so deletion, last change and log entry all
    // carry the same time.
    EXPECT_EQ(profile.dataDeletedTime, start + 1);
    EXPECT_EQ(profile.dataDeletedDevice, PlayerDB::GetDeviceModel());
    EXPECT_EQ(profile.lastModified, start + 1);
    EXPECT_EQ(PlayerDB::Log().profileDeletedDate, start + 1);
    // The log keeps its reports and takes the dropped purchase records.
    ASSERT_EQ(PlayerDB::Log().logs.size(), 1u);
    // The purchase leaves the inventory but is not lost: the log takes it over, so a record of it
    // remains after the wallet is emptied.
    ASSERT_EQ(PlayerDB::Log().deletedPurchases.size(), 1u);
    EXPECT_EQ(PlayerDB::Log().deletedPurchases[0].id, "gold_pack");
}

TEST_F(ResetTest, TheWalletStartsAgainButKeepsThePurchasedTotalsAndSubscription) {
    PlayerDB::ResetData();
    const PlayerInventoryData& inventory = PlayerDB::Inventory();
    EXPECT_EQ(inventory.cash, 0);
    EXPECT_EQ(inventory.loanCash, 0);
    EXPECT_TRUE(inventory.purchaseData.empty());
    // The total of bought gold and the subscription outlive the reset, although the purchase list
    // itself is emptied.
    EXPECT_EQ(inventory.purchasedGold, 500);
    EXPECT_EQ(inventory.currentSubscription.id, "premium_week");
    const Json stored = Json(inventory);
    // The reset leaves a full tank, 6 of 6, and not zero as with the cash.
    EXPECT_EQ(stored["fuel"], 6);
    EXPECT_EQ(stored["fuelCapacity"], 6);
}

TEST_F(ResetTest, OptionsStayExceptTheControlsWhichReturnToButtonsWithTheAidsOn) {
    PlayerDB::ResetData();
    const PlayerSettingsData& settings = PlayerDB::Settings();
    EXPECT_EQ(settings.language, "FR");
    EXPECT_EQ(settings.gfx, RenderingQuality::Ultra);
    EXPECT_EQ(settings.camAngle, CameraAngle::FPS);
    EXPECT_EQ(settings.steeringSens, 70);
    // The player had chosen tilt and turned all three aids off, so these four values come from the
    // reset. The sensitivity of 70 is a control option too, yet it stays.
    EXPECT_EQ(settings.steeringControl, SteeringControl::Buttons);
    EXPECT_TRUE(settings.autoThrottle);
    EXPECT_TRUE(settings.autoHandbrake);
    EXPECT_TRUE(settings.assists);
}

TEST_F(ResetTest, TheTutorialStartsAgainWithTwoOfItsFlagsCleared) {
    PlayerDB::ResetData();
    EXPECT_EQ(PlayerDB::Misc().tutorialProgress, TutorialProgress::Cinematic);
    EXPECT_FALSE(PlayerDB::Misc().tutorialLivery);
    EXPECT_FALSE(PlayerDB::Misc().tutorialPathToGlory);
    // This flag is kept while its two neighbours are cleared, so the record cannot simply be
    // replaced by a new one.
    EXPECT_TRUE(PlayerDB::Misc().tutorialRepair);
}

TEST_F(ResetTest, AResetThatCannotBeWrittenIsNotUndoneByAReload) {
    {
        // The fault lasts until the end of the block, so only the reset's own write fails and the
        // later flush can succeed.
        storage_test::ScopedWriteFault fault(engine::WriteStep::Write, EIO);
        PlayerDB::ResetData();
    }
    EXPECT_EQ(PlayerDB::User().xp, 0);
    EXPECT_TRUE(PlayerDB::DataLoaded());
    // Memory holds the reset while the file still has 12000 xp. The pending mark is what makes the
    // flush below write it; without that mark the old player would return in the next run.
    EXPECT_TRUE(PlayerDB::SavePending());
    EXPECT_EQ(Stored()["Profile"]["xp"], 12000);
    EXPECT_EQ(PlayerDB::Flush("Quit@Test"), Error::None);
    EXPECT_EQ(Stored()["Profile"]["xp"], 0);
}

TEST_F(ResetTest, AListenersFailureIsLoggedAndNeverReachesTheCaller) {
    // Only the address matters, as the key for adding and removing the listener.
    const int owner = 0;
    PlayerDB::OnFuelChanged.Add(&owner, [] { throw std::runtime_error("listener broke"); });
    testing_support::LogCapture log;
    EXPECT_NO_THROW(PlayerDB::ResetData());
    // The event is static and would keep a throwing listener for later tests, under the address of
    // a variable that is gone.
    PlayerDB::OnFuelChanged.Remove(&owner);
    EXPECT_TRUE(log.Contains("listener broke"));
    EXPECT_TRUE(PlayerDB::DataLoaded());
    // The exception stops neither the reset nor its write.
    EXPECT_EQ(Stored()["Profile"]["xp"], 0);
}

} // namespace
