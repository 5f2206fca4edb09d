/*
 * Tests the path from an old save to a current one. Most tests write a JSON save with a recorded
 * version, load it into PlayerDB and run SaveMigration::Migrate as a task, frame by frame. A save
 * below 873 is reset after a dialog, an older supported one runs the chain of steps from its entry
 * point, and a current one just has its controls corrected. A chain that throws is rolled back
 * with its version unrecorded, so it can run again. The table tests call single steps on local
 * data instead.
 */
#include "data/migration/SaveMigration.h"

#include "../PlayerDataTest.h"
#include "../records/GameModeFakes.h"
#include "MigrationFakes.h"
#include "data/migration/CupTrophies.h"
#include "data/migration/LegacyLeaderboards.h"
#include "data/migration/VersionSteps.h"
#include "data/records/PlayerCarsData.h"
#include "data/records/PlayerDataContainer.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerProfileData.h"
#include "data/records/PlayerSettingsData.h"
#include "data/services/DeviceServices.h"
#include "engine/core/Json.h"
#include "foundation/input/SteeringControl.h"
#include "support/ScopedService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace data_test {
namespace {

using engine::Json;

class SaveMigrationTest : public PlayerDataTest {
protected:
    // A save of an older shape: the profile's recorded versions and whatever the test adds.
    static void StoreOldSave(Json save) {
        // An assertion here ends this helper, not the test that called it, so a failed store is
        // reported while the test goes on.
        ASSERT_TRUE(MainStore().Save(PlayerDB::DATA_KEY, save).Succeeded());
        PlayerDB::Load("test");
        ASSERT_TRUE(PlayerDB::DataLoaded());
    }
    // Holds nothing but the version; sections a test does not add are missing from the save, as
    // they may be in an old file.
    static Json SaveAt(std::int32_t version) { return Json{{"Profile", {{"versionHistory", {version}}}}}; }

    // Runs the migration to its end, one frame at a time.
    static bool RunMigration() {
        engine::Task<bool> task = SaveMigration::Migrate();
        // The limit of 20 frames turns a migration that never ends into a failed test instead of a
        // hang.
        for (int frame = 0; frame < 20 && !task.IsCompleted(); ++frame) {
            RunFrames(1);
        }
        EXPECT_TRUE(task.IsCompleted());
        // The result is read just for a completed task. True means that a migration or reset ran,
        // false that the save was already current.
        return task.IsCompleted() && task.Result();
    }

    static std::set<std::int32_t> StoredVersions() {
        // Read from the save file rather than from PlayerDB, so it proves that the version was
        // written.
        return Stored()["Profile"]["versionHistory"].get<std::set<std::int32_t>>();
    }

    MigrationCatalogue catalogue;

private:
    // Declared after the catalogue it refers to, so it is destroyed first.
    testing_support::ScopedService<CarCatalogueServices> installedCatalogue{catalogue};
};

struct FloatVersionsCase {
    std::vector<float> old;
    std::set<std::int32_t> converted;
    bool shouldMigrate;
};

class FloatVersionsTable : public SaveMigrationTest, public testing::WithParamInterface<FloatVersionsCase> {};

TEST_P(FloatVersionsTable, FloatVersionsAreConvertedOnceWithoutZeros) {
    PlayerProfileData profile;
    profile.appVersionHistory = GetParam().old;
    // The question itself converts the profile: old float versions move into versionHistory as
    // thousandths, zeros are dropped, and the float list is emptied.
    EXPECT_EQ(SaveMigration::ShouldMigrate(profile), GetParam().shouldMigrate);
    EXPECT_EQ(profile.versionHistory, GetParam().converted);
    EXPECT_TRUE(profile.appVersionHistory.empty());
}

// As floats 1.3 and 1.42 lie just below their decimal values, so cutting off the exact products
// would give 1299 and 1419; the expected 1300 and 1420 need rounding. A history of zeros leaves no
// version and asks for migration.
INSTANTIATE_TEST_SUITE_P(Versions, FloatVersionsTable,
                         testing::Values(FloatVersionsCase{{0.0f, 0.0f}, {}, true},
                                         FloatVersionsCase{{0.0f, 1.3f}, {1300}, true},
                                         FloatVersionsCase{{1.3f, 1.42f}, {1300, 1420}, false}));

struct EntryCase {
    std::int32_t version;
    std::string first;
    std::size_t count;
};

class EntryPointTable : public SaveMigrationTest, public testing::WithParamInterface<EntryCase> {};

TEST_P(EntryPointTable, EachVersionEntersTheChainAtItsStepAndRunsTheRest) {
    const std::vector<std::string_view> steps = SaveMigration::StepsFor(GetParam().version);
    ASSERT_EQ(steps.size(), GetParam().count);
    // StepsFor gives an empty list for a save that needs no steps, and front() or back() on it
    // would be undefined.
    if (!steps.empty()) {
        EXPECT_EQ(steps.front(), GetParam().first);
        EXPECT_EQ(steps.back(), "ClearGameData");
    }
}

// A numbered step runs for versions below its number: 899 still enters at Migrate_0_900, while 900
// starts one step later, with 19 steps instead of 20. From 1420 up to 1449 the three closing steps
// remain, and at 1450 none.
INSTANTIATE_TEST_SUITE_P(Chain, EntryPointTable,
                         testing::Values(EntryCase{873, "Migrate_0_900", 20}, EntryCase{899, "Migrate_0_900", 20},
                                         EntryCase{900, "Migrate_0_910", 19}, EntryCase{949, "Migrate_0_950", 18},
                                         EntryCase{960, "Migrate_1000", 16}, EntryCase{1010, "Migrate_1020", 14},
                                         EntryCase{1039, "Migrate_1040", 13}, EntryCase{1129, "Migrate_1130", 10},
                                         EntryCase{1259, "Migrate_1260", 7}, EntryCase{1330, "Migrate_1420", 4},
                                         EntryCase{1420, "FixCareerData", 3}, EntryCase{1449, "FixCareerData", 3},
                                         EntryCase{1450, "", 0}));

// A device with an id of its own.
class NamedDevice : public DeviceServices {
public:
    std::string DeviceId() override { return "device-7"; }
};

TEST_F(SaveMigrationTest, VeryOldSaveIsResetAfterTheDialogClosed) {
    FakeDialog dialog;
    NamedDevice device;
    testing_support::ScopedService<DeviceServices> installedDevice{device};
    const testing_support::ScopedService<MigrationDialogServices> installedMigrationDialog(dialog);
    // One below 873, the oldest version in the chain's table, so this save is reset instead of
    // converted.
    Json save = SaveAt(872);
    save["Inventory"] = {{"cash", 123456}};
    StoreOldSave(save);

    // Stepped by hand to look at the task midway. The fake dialog reports itself open for three
    // polls, so the task is still waiting after two frames and has ended after seven.
    engine::Task<bool> task = SaveMigration::Migrate();
    RunFrames(2);
    EXPECT_FALSE(task.IsCompleted()) << "waits while the dialog is on screen";
    RunFrames(5);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.Result());
    EXPECT_EQ(dialog.shown, std::vector<std::string>{"Dialog.Title.MigrationReset|Dialog.Msg.MigrationReset|"
                                                     "Button.CONTINUE"});
    // The starting cash of a new save is left open; it just must not be the old amount.
    EXPECT_NE(PlayerDB::Inventory().cash, 123456);
    EXPECT_EQ(PlayerDB::User().dataDeletedTime, 0);
    EXPECT_EQ(Stored()["Profile"]["devices"], Json::array({"device-7"})) << "the device is recorded again";
    EXPECT_TRUE(StoredVersions().contains(SaveMigration::CurrentVersion()));
}

// No dialog service is installed here, so the default one answers. It reports no open popup, which
// lets the wait end at once.
TEST_F(SaveMigrationTest, HeadlessDialogDoesNotHoldTheResetBack) {
    StoreOldSave(SaveAt(500));
    EXPECT_TRUE(RunMigration());
    EXPECT_FALSE(MigrationDialogServices::Current().IsPopupDisplayed());
}

TEST_F(SaveMigrationTest, SaveOf873RunsTheWholeChainAndIsWrittenAtOnce) {
    FakeLanguages languages;
    // Differs from the save's "English" so that the result shows which one wins: Migrate_1100
    // takes the device language.
    languages.device = "PT";
    testing_support::ScopedService<LocalizationServices> installedLanguages{languages};
    FakeTrophies trophies;
    trophies.trophies[TrophySlot::ChampionshipCup] = {40, 10};
    testing_support::ScopedService<TrophyServices> installedTrophies{trophies};
    catalogue.cars[5] = {.owned = true};
    Json save = SaveAt(873);
    save["Settings"] = {{"steeringControl", 1}, {"autoThrottle", false}, {"steeringSens", 20}, {"language", "English"}};
    // The cup is stored under its old key with a count of 4. Migrate_0_900 replaces the key with
    // the 40 given by the trophy service and keeps the count.
    save["Collection"] = {{"cups", Json::array({Json::array({CupTrophies::ChampionshipKey, 4})})}};
    save["Profile"]["rank"] = 3;
    save["Profile"]["ipLog"] = {"1.2.3.4"};
    // Thirty entries with the same car id. They are counted by entry, not by distinct car, which
    // gives 15 x 30 = 450 races and lifts the rank from 3 to its limit.
    save["Games"] = {{"completedVSGames", std::vector<int>(30, 9)}};
    save["Cars"] = {{"cars", Json::array({Json::array({5, {{"id", 5}, {"condition", 100}, {"upgradedNum", 2}}})})}};
    StoreOldSave(save);
    PlayerDB::Save(true, "test"); // a fresh write, so the throttle would hold the next one back

    EXPECT_TRUE(RunMigration());
    // The migrated save was written in spite of the fresh write above; nothing is left waiting for
    // the throttle.
    EXPECT_FALSE(PlayerDB::SavePending());
    const Json stored = Stored();
    EXPECT_TRUE(StoredVersions().contains(SaveMigration::CurrentVersion()));
    EXPECT_EQ(stored["Settings"]["control"], static_cast<int>(ControlScheme::ButtonsAuto)) << "Migrate_1040";
    EXPECT_EQ(stored["Settings"]["steeringSens"], 50) << "Migrate_0_960 then Migrate_1000";
    EXPECT_EQ(stored["Profile"]["rank"], VersionSteps::MaxMigratedRank);
    EXPECT_EQ(stored["Metric"]["rakipliPlayed"], 15 * 30);
    EXPECT_TRUE(stored["Profile"]["ipLog"].empty()) << "ClearGameData";
    // One owned car with two upgrades: 180 + 120 = 300.
    EXPECT_EQ(stored["Cars"]["totalGaragePts"], 180 + 60 * 2);
    EXPECT_EQ(PlayerDB::Cars().cars.Find(5)->dirt, 0) << "the body part is intact";
    EXPECT_EQ(stored["Settings"]["language"], "PT") << "Migrate_1100";
    EXPECT_EQ(stored["Collection"]["cups"], Json::array({Json::array({40, 4})})) << "Migrate_0_900";
    EXPECT_FALSE(SaveMigration::ShouldMigrate());
}

// Migrate returns false because no chain ran, yet the controls are corrected: the stored scheme 0
// disagrees with steering 2 and automatic throttle, and becomes WheelAuto.
TEST_F(SaveMigrationTest, CurrentSaveOnlyFixesControls) {
    Json save = SaveAt(SaveMigration::CurrentVersion());
    save["Settings"] = {{"steeringControl", 2}, {"autoThrottle", true}, {"control", 0}};
    StoreOldSave(save);
    EXPECT_FALSE(SaveMigration::ShouldMigrate());
    EXPECT_FALSE(RunMigration());
    EXPECT_EQ(PlayerDB::Settings().control, ControlScheme::WheelAuto);
}

TEST_F(SaveMigrationTest, FailedStepLeavesTheVersionUnrecordedSoItRunsAgain) {
    catalogue.cars[5] = {};
    Json save = SaveAt(873);
    // The save needs a car, or no step would reach the catalogue call that throws.
    save["Cars"] = {{"cars", Json::array({Json::array({5, {{"id", 5}}})})}};
    StoreOldSave(save);
    catalogue.failing = true;

    engine::Task<bool> task = SaveMigration::Migrate();
    RunFrames(1);
    ASSERT_TRUE(task.IsCompleted());
    // The exception is kept in the task and comes out when its result is read; running the frame
    // does not throw.
    EXPECT_THROW(task.Result(), std::runtime_error);
    EXPECT_FALSE(PlayerDB::User().versionHistory.contains(SaveMigration::CurrentVersion()));
    EXPECT_FALSE(PlayerDB::Misc().tutorial_vsModeFirstRace) << "the steps before the failure are taken back";
    // Follows from the unrecorded version: the next attempt starts from the same entry point, on
    // data without half-applied steps.
    EXPECT_TRUE(SaveMigration::ShouldMigrate());
}

TEST_F(SaveMigrationTest, OldLeaderboardFilesGoOnlyOnceTheMigratedSaveIsWritten) {
    Leaderboard board;
    board.participants.resize(3);
    ASSERT_TRUE(engine::SaveFileStore({"scrs_7.es3", false, ""}).Save(LegacyLeaderboards::BoardKey, board).Succeeded());
    catalogue.cars[5] = {};
    // Version 900 enters at Migrate_0_910, the step that moves the boards. The versus series of
    // car 5 then makes a later step ask the catalogue, so the failure comes after the board was
    // moved in memory.
    Json save = SaveAt(900);
    save["Games"] = {{"eventData", Json::array({Json::array({7, Json::object()})})},
                     {"vsGames", Json::array({Json::array({5, Json::object()})})}};
    StoreOldSave(save);

    catalogue.failing = true;
    engine::Task<bool> failed = SaveMigration::Migrate();
    RunFrames(1);
    ASSERT_TRUE(failed.IsCompleted());
    EXPECT_THROW(failed.Result(), std::runtime_error);
    EXPECT_FALSE(PlayerDB::Games().eventData.Find(7)->board.has_value()) << "taken back with the failed chain";
    EXPECT_TRUE(std::filesystem::exists(Folder() / "scrs_7.es3")) << "so the board is still in its file";

    // The second run uses the same loaded database, without a reload. It succeeds because the
    // rollback restored the event without a board and the file was still there to read.
    catalogue.failing = false;
    EXPECT_TRUE(RunMigration());
    // Maps are stored as arrays of key and value pairs: [0] is the pair for event 7 and [1] its
    // value.
    EXPECT_EQ(Stored()["Games"]["eventData"][0][1]["board"]["participants"].size(), 3u);
    EXPECT_FALSE(std::filesystem::exists(Folder() / "scrs_7.es3"));
}

struct ControlsCase {
    SteeringControl steering;
    bool autoThrottle;
    ControlScheme expected;
};

// Needs neither engine nor database, since FixControls works on the settings passed to it.
class FixControlsTable : public testing::TestWithParam<ControlsCase> {};

TEST_P(FixControlsTable, SchemeFollowsSteeringAndThrottle) {
    PlayerSettingsData settings;
    settings.steeringControl = GetParam().steering;
    settings.autoThrottle = GetParam().autoThrottle;
    SaveMigration::FixControls(settings);
    EXPECT_EQ(settings.control, GetParam().expected);
}

// Buttons, tilt and wheel each have an automatic and a manual scheme, chosen by the throttle flag;
// the gamepad has a single scheme.
INSTANTIATE_TEST_SUITE_P(Controls, FixControlsTable,
                         testing::Values(ControlsCase{SteeringControl::Buttons, true, ControlScheme::ButtonsAuto},
                                         ControlsCase{SteeringControl::Buttons, false, ControlScheme::ButtonsManual},
                                         ControlsCase{SteeringControl::Tilt, true, ControlScheme::TiltAuto},
                                         ControlsCase{SteeringControl::Tilt, false, ControlScheme::TiltManual},
                                         ControlsCase{SteeringControl::Wheel, true, ControlScheme::WheelAuto},
                                         ControlsCase{SteeringControl::Wheel, false, ControlScheme::WheelManual},
                                         ControlsCase{SteeringControl::Gamepad, true, ControlScheme::Gamepad}));

struct RankCase {
    std::int32_t rank;
    int completed;
    int raceIndex; // of one versus series still running
    std::int32_t expected;
};

class RankTable : public SaveMigrationTest, public testing::WithParamInterface<RankCase> {};

TEST_P(RankTable, RankFromVersusHistoryNeverLowersAndStopsAt66) {
    PlayerDataContainer data;
    data.Profile.rank = GetParam().rank;
    data.Games.completedVSGames.assign(GetParam().completed, 1);
    // The races already run in an unfinished series are counted by its summaries, one per race.
    data.Games.vsGames[2].summaries.resize(GetParam().raceIndex);
    VersionSteps::Migrate_1330(data);
    EXPECT_EQ(data.Profile.rank, GetParam().expected);
    EXPECT_EQ(data.Metric.rakipliPlayed, 15 * GetParam().completed + GetParam().raceIndex);
}

// 15 x 1 + 10 = 25 races raise rank 0 to 5, and 450 races stop at 66. A rank of 70 is above that
// limit but is not pulled down to it, and 34 races leave rank 8 as it is.
INSTANTIATE_TEST_SUITE_P(Ranks, RankTable,
                         testing::Values(RankCase{0, 1, 10, 5}, RankCase{10, 30, 0, 66}, RankCase{70, 30, 0, 70},
                                         RankCase{8, 2, 4, 8}));

struct DirtCase {
    std::uint8_t body;
    int low;
    int high;
};

class DirtTable : public SaveMigrationTest, public testing::WithParamInterface<DirtCase> {};

TEST_P(DirtTable, DirtFollowsTheBodyCondition) {
    PlayerDataContainer data;
    // Part 3 is the body, the part whose condition decides the dirt.
    data.Cars.cars[1].parts[3].value = GetParam().body;
    VersionSteps::Migrate_1420(data);
    EXPECT_GE(data.Cars.cars.Find(1)->dirt, GetParam().low);
    EXPECT_LE(data.Cars.cars.Find(1)->dirt, GetParam().high);
}

// Dirt runs against the condition: an intact body gives exactly 0 and a ruined one exactly 100. In
// between a range is accepted, 50 to 58 for a body at 50.
INSTANTIATE_TEST_SUITE_P(Dirt, DirtTable,
                         testing::Values(DirtCase{100, 0, 0}, DirtCase{0, 100, 100}, DirtCase{50, 50, 58}));

// Car 1 brings 180 for being owned and 120 for two upgrades. Car 2 is not owned but its upgrade
// still counts 60, and car 3 adds nothing despite five upgrades. The sum of 360 replaces the
// earlier total of 900 instead of being added to it.
TEST_F(SaveMigrationTest, GaragePointsCountOwnedCarsAndUpgrades) {
    catalogue.cars[1] = {.owned = true};
    catalogue.cars[2] = {.owned = false};
    PlayerCarsData cars;
    cars.cars[1].upgradedNum = 2;
    cars.cars[2].upgradedNum = 1;
    cars.cars[3].upgradedNum = 5; // not in the catalogue
    cars.garagePts = 17;
    cars.totalGaragePts = 900;
    SaveMigration::MigrateGarageLevel(cars);
    EXPECT_EQ(cars.totalGaragePts, 180 + 60 * 2 + 60 * 1);
}

} // namespace
} // namespace data_test
