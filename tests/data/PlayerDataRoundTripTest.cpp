/*
 * Checks that saved fields survive the way from the file into the live records and back into the
 * file. Builder functions turn sample records into JSON, a table pairs each sample with its place
 * in the container, and one parameterised test stores, loads and saves each of them. The remaining
 * tests fix the names of the stored sections, the values that an older file lacks, and how a
 * stored car differs from a newly created one. Samples must differ from the defaults of a new
 * container, or a lost field would go unnoticed.
 */
#include "PlayerDataTest.h"
#include "data/records/BonusGameData.h"
#include "data/records/CareerEventData.h"
#include "data/records/CareerRaceData.h"
#include "data/records/EventData.h"
#include "data/records/JackpotReward.h"
#include "data/records/Leaderboard.h"
#include "data/records/LuckyTimeData.h"
#include "data/records/OrderedMapJson.h"
#include "data/records/PlayerCarsData.h"
#include "data/records/PlayerDataContainer.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerMetricData.h"
#include "data/records/PlayerProfileData.h"
#include "data/records/PlayerSettingsData.h"
#include "data/records/RaceSummary.h"
#include "data/records/SubData.h"
#include "data/records/TimedOffer.h"
#include "data/records/VehicleData.h"
#include "engine/core/Json.h"
#include "foundation/input/GamepadButtonMap.h"

#include <functional>
#include <limits>

namespace {

using data_test::PlayerDataTest;
using engine::Json;

// One saved field: where it stands in the stored container and a value unlike the new container's.
struct FieldCase {
    // Becomes part of the test's name, so it is limited to letters, digits and underscores and
    // must be unique in the table.
    const char* name;
    // A JSON Pointer: each slash goes one level deeper, so /Profile/xp is the member xp of the
    // object Profile.
    const char* pointer;
    // A function and not a finished value, so the records are built when the test runs and not
    // while the table is initialised at program start.
    std::function<Json()> value;
};

// GoogleTest finds this overload by argument lookup and shows the field's path when a case fails,
// instead of the bytes of the struct.
void PrintTo(const FieldCase& c, std::ostream* out) {
    *out << c.pointer;
}

// Converts through the record's own JSON conversion, so a sample has the layout that a save gives
// it and follows later changes to the record.
Json Of(const auto& record) {
    return Json(record);
}

VehicleData UsedCar() {
    VehicleData car(30001, 2);
    car.upgradedNum = 3;
    car.vsModeWins = 4;
    car.lastRepairTime = 1'900'000'123;
    // Halves, quarters and eighths are exact in binary, so the values compare equal after the way
    // through the file; a number such as 0.1 could differ between float and double.
    car.dirtColor = {0.5f, 0.25f, 0.125f, 1.0f};
    // Relies on the constructor having created the parts; a created car has four, so index 2
    // exists.
    car.parts[2] = {60, 1'900'000'600};
    car.liveries = {2, 5};
    car.turboFill = 87;
    car.spent = Currency(FundType::Gold, 350);
    return car;
}

Leaderboard Board() {
    Leaderboard board;
    board.scoreType = 2;
    board.eventId = 12;
    board.scoresSetted = true;
    board.requiredCarLevel = 2;
    EventParticipant rival;
    rival.id = 7;
    rival.username = "Rival";
    rival.liveryId = 3;
    rival.premium = true;
    rival.scores = {61000, -1};
    board.participants = {rival};
    return board;
}

Json Career() {
    CareerEventData event;
    event.wins = 2;
    event.completed = true;
    event.tracks = {101, 102};
    event.readyRewards = {Currency(FundType::Cash, 7000, 0, 3000)};
    event.races = {CareerRaceData{900, 1, 0}};
    event.goals[1] = 4200;
    event.board = Board();
    // Two arrays around one event, because the field is a list of lists.
    return Json::array({Json::array({Of(event)})});
}

Json Events() {
    EventData event;
    event.carId = 30001;
    event.scores = {1, 2};
    event.gold = Currency(FundType::Gold, 10, 15);
    event.board = Board();
    return Of(OrderedMap<std::int32_t, EventData>{{12, event}});
}

Json Spins() {
    LuckyTimeData spins;
    spins.carId = 30001;
    spins.spins = 5;
    // One reward with several numbers and one with none, so an empty list inside a queued record
    // has to survive as well.
    spins.queue = {JackpotReward{RewardType::Poster, {1, 2, 3}}, JackpotReward{RewardType::BonusGame, {}}};
    spins.claimed = {JackpotReward{RewardType::Cash, {1500}}};
    return Of(OrderedMap<std::int32_t, LuckyTimeData>{{30001, spins}});
}

Json Gamepad() {
    GamepadButtonMap map;
    map.turbo = {"Right_Bumper", 1.0f};
    map.steering = {"Left_Stick_Horizontal", 0.0f};
    map.brake = {"Left_Trigger", -1.0f};
    return Of(map);
}

Json TimeScores() {
    // Fills the array through the record's own method, which leaves the placing of the scores to
    // PlayerMetricData.
    PlayerMetricData metric;
    metric.SaveTimeScore(5, 1, 2, 61234);
    metric.SaveTimeScore(5, 3, 0, 59000);
    return Of(metric.timeScores);
}

// Each row covers one kind of field. Maps are stored as arrays of [key, value] pairs, not as JSON
// objects, which lets numbers serve as keys and keeps the order of the entries.
const FieldCase fieldCases[] = {
    {"int8", "/Profile/underAge", [] { return Json(1); }},
    {"int16", "/Cars/garagePts", [] { return Json(-170); }},
    {"int32", "/Profile/rank", [] { return Json(66); }},
    {"int64", "/Profile/xp", [] { return Json(std::numeric_limits<std::int64_t>::max()); }},
    {"uint8", "/Settings/volume", [] { return Json(255); }},
    {"privateUint8", "/Inventory/fuel", [] { return Json(9); }},
    {"privateInt32", "/Cars/garageEnvId", [] { return Json(4); }},
    {"privateString", "/Profile/gmsId", [] { return Json("g-1234"); }},
    {"bool", "/Profile/autoSync", [] { return Json(true); }},
    {"string", "/Profile/username", [] { return Json("Jörg \"the fast\" Ø"); }},
    {"enum", "/Settings/camAngle", [] { return Json(2); }},
    {"floatList", "/Profile/appVersionHistory",
     [] {
         return Json({0.5, 1.25});
     }},
    {"intSet", "/Profile/versionHistory",
     [] {
         return Json({1300, 1420});
     }},
    {"stringList", "/Profile/devices",
     [] {
         return Json({"a", "b"});
     }},
    {"byteSet", "/Games/unlVsGrps",
     [] {
         return Json({0, 5});
     }},
    {"nullableRecord", "/Settings/gamepadMap", Gamepad},
    {"intKeyedMapOfRecords", "/Cars/cars",
     [] {
         return Of(OrderedMap<std::int32_t, VehicleData>{{30001, UsedCar()}});
     }},
    {"mapKeepsInsertionOrder", "/Cars/satildi",
     [] {
         // The larger key comes first. JSON arrays compare in order, so a map that sorted its keys
         // would return 30001 before 40002 and fail.
         return Of(OrderedMap<std::int32_t, Currency>{{40002, Currency(FundType::Cash, 90000)},
                                                      {30001, Currency(FundType::Gold, 350)}});
     }},
    {"byteKeyedMap", "/Games/highlightNewEvents",
     [] {
         // Both levels call Json::array explicitly: the outer one is the map, the inner one its
         // single pair of key 3 and value 77.
         return Json::array({Json::array({3, 77})});
     }},
    {"enumKeyedMap", "/Metric/adViews",
     [] {
         return Of(OrderedMap<AdPlacement, PlayerMetricData::CountTimeMetric>{
             {AdPlacement::GiftBox, PlayerMetricData::CountTimeMetric(3, 1'900'000'000)}});
     }},
    {"stringKeyedMap", "/Inventory/deferredPurchases",
     [] {
         return Of(OrderedMap<std::string, std::string>{{"token-1", "gold_pack"}});
     }},
    {"mapOfMaps", "/Inventory/earned",
     [] {
         PlayerInventoryData::Ledger ledger;
         // Indexing creates the missing entries at both levels, so the ledger needs no
         // preparation.
         ledger[FundType::Gold]["daily_reward"] = 350;
         ledger[FundType::Cash]["unknown"] = 40000;
         return Of(ledger);
     }},
    {"mapOfLists", "/Inventory/offers",
     [] {
         return Of(
             OrderedMap<std::int32_t, std::vector<TimedOffer>>{{1, {TimedOffer{"car_1", 30001, 1'900'086'400, true}}}});
     }},
    {"listOfLists", "/Games/careerGames", Career},
    {"nullableRecordInMap", "/Games/eventData", Events},
    {"queueOfRecords", "/Games/seasonJackpotRewards",
     [] {
         return Json::array({Of(JackpotReward{RewardType::Gold, {3}}), Of(JackpotReward{RewardType::Credits, {1}})});
     }},
    {"recordWithQueue", "/Cars/luckyTimeData", Spins},
    {"fixedArray", "/Metric/timeScores", TimeScores},
    {"subRecord", "/Inventory/currentSubscription",
     [] {
         return Of(SubData{"premium_week", 1'900'604'800, 1'900'000'000});
     }},
    {"inheritedFields", "/Games/bonusGames",
     [] {
         BonusGameData game;
         game.summaries = {RaceSummary{3, true, Currency(FundType::Credits, 1)}};
         game.stars = {3, 2};
         game.highlightGames = {1};
         return Of(OrderedMap<std::int32_t, BonusGameData>{{50001, game}});
     }},
    {"storedRewardPacks", "/Rewards/rewardSequence/rewardPacks",
     [] {
         // Given as raw JSON with its $type entry, which must come back from the load exactly as
         // it was stored.
         return Json::array({{{"$type", "Module.Core.GiftBoxPack"}, {"type", 3}, {"rewards", Json::array()}}});
     }},
    {"pairList", "/Log/adLogs",
     [] {
         return Json::array({Json::array({2, "initialised"})});
     }},
    {"oldDailyRewards", "/Obselete_DailyRewards/claimedDailyRewards",
     [] {
         return Json::array(
             {Of(ClaimedDailyReward{DailyRewardType::GiftBox, 0, 1'899'000'000, {Currency(FundType::Gold, 10, 13)}})});
     }},
    {"messages", "/Messages/messages",
     [] {
         return Json::array(
             {Of(PlayerMessageData{2, 1, "Message.DiskFullTitle", "Message.DiskFullMsg", 5, 0, false, true})});
     }},
    {"bugReports", "/Bugs/reports",
     [] {
         return Json::array({Of(BugReportData{41, "a@b.c", "stuck", "fixed", 10, 20, true})});
     }},
    {"posters", "/Cars/posterData/collected",
     [] {
         return Of(OrderedMap<std::int32_t, std::vector<std::int32_t>>{{30001, {4, 9}}});
     }},
    {"collections", "/Collection/cups",
     [] {
         return Of(OrderedMap<std::int32_t, std::int32_t>{{9, 2}});
     }},
    {"adRecord", "/Ads/adViews",
     [] {
         return Json::array({Of(AdView{AdPlacement::Fuel, AdType::Rewarded, 77, 2})});
     }},
    {"miscMap", "/Misc/requiredActions",
     [] {
         return Of(OrderedMap<std::int32_t, std::uint8_t>{{8, 1}});
     }},
};

class FieldRoundTripTest : public PlayerDataTest, public testing::WithParamInterface<FieldCase> {};

// Stores a container that differs from a new one in one field, loads it, saves it again, and finds the same value
// both in the live records and in the file.
TEST_P(FieldRoundTripTest, FieldReadsBackAndIsWrittenUnchanged) {
    const FieldCase& c = GetParam();
    const Json::json_pointer pointer(c.pointer);
    PlayerDataContainer fresh;
    fresh.Init();
    Json stored = fresh;
    // Checked first because the assignment through the pointer below would create a missing path,
    // and a misspelt one would then pass as a new field.
    ASSERT_TRUE(stored.contains(pointer)) << "not a saved field";
    const Json value = c.value();
    ASSERT_NE(stored.at(pointer), value) << "the case must change the field";
    stored[pointer] = value;
    // Writes through the store and not through PlayerDB, so the load starts from a file that the
    // live records had no part in.
    ASSERT_TRUE(MainStore().Save(PlayerDB::DATA_KEY, stored).Succeeded());

    PlayerDB::Load("test@RoundTrip");
    ASSERT_TRUE(PlayerDB::DataLoaded());
    EXPECT_EQ(Json(PlayerDB::Data()).at(pointer), value);
    ASSERT_EQ(PlayerDB::Save(false, "test@RoundTrip"), PlayerDB::Error::None);
    EXPECT_EQ(Stored().at(pointer), value);
    // Compares the whole document: loading and saving one changed field must not alter, add or
    // drop any other.
    EXPECT_EQ(Stored(), stored);
}

INSTANTIATE_TEST_SUITE_P(EveryFieldType, FieldRoundTripTest, testing::ValuesIn(fieldCases),
                         [](const testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

TEST_F(PlayerDataTest, SavedKeysAreTheFieldNamesAndRunTimeStateIsLeftOut) {
    // These three get values so that they have something to lose; their keys must still be missing
    // from the file below.
    PlayerDB::Misc().rateCounter = 4;
    PlayerDB::User().levelCache = 12;
    PlayerDB::Settings().notPermissionRequested = true;
    ASSERT_EQ(PlayerDB::Save(false, "test@Keys"), PlayerDB::Error::None);
    const Json stored = Stored();
    // These names are the file format. Even the spelling Obselete_DailyRewards has to stay, since
    // a renamed key would no longer find the data in existing saves. Together with the size of 14
    // the list also rules out an additional section.
    for (const char* key : {"Profile", "Inventory", "Cars", "Settings", "Misc", "Metric", "Collection", "Ads", "Games",
                            "Rewards", "Obselete_DailyRewards", "Bugs", "Messages", "Log"}) {
        EXPECT_TRUE(stored.contains(key)) << key;
    }
    EXPECT_EQ(stored.size(), 14u);
    for (const char* absent :
         {"/Profile/levelCache", "/Misc/rateCounter", "/Settings/notPermissionRequested",
          "/Settings/notVsPermissionRequested", "/Inventory/DEBT_MIN_CASH", "/Ads/OFFER_CANCEL_ADS_LIMIT",
          "/Rewards/DAILY_CLAIM_TIME", "/Misc/tutorialProgressCount"}) {
        EXPECT_FALSE(stored.contains(Json::json_pointer(absent))) << absent;
    }
}

TEST_F(PlayerDataTest, AnOlderFileLoadsWithConstructorValuesForWhatItLacks) {
    // Holds few fields, leaves out whole sections such as Cars and Games, and has a retiredField
    // that no longer belongs to the record. The unknown key must be passed over without making the
    // load fail.
    const Json older = {{"Profile", {{"xp", 5000}, {"retiredField", 1}}},
                        {"Inventory", {{"gold", 12}}},
                        {"Settings", {{"language", "TR"}}}};
    ASSERT_TRUE(MainStore().Save(PlayerDB::DATA_KEY, older).Succeeded());
    PlayerDB::Load("test@Older");
    ASSERT_TRUE(PlayerDB::DataLoaded());
    EXPECT_EQ(PlayerDB::User().xp, 5000);
    EXPECT_EQ(PlayerDB::User().currentAvatarId, 1);
    EXPECT_EQ(PlayerDB::User().avatars, std::set<std::int32_t>{1});
    EXPECT_EQ(PlayerDB::Inventory().cash, 0);
    EXPECT_EQ(PlayerDB::Inventory().gold, 12);
    EXPECT_EQ(PlayerDB::Settings().language, "TR");
    // A missing field keeps its starting value and does not fall to zero: volume reads 55, and the
    // chapter index below reads -1 although the whole Games section is absent.
    EXPECT_EQ(PlayerDB::Settings().volume, 55);
    EXPECT_TRUE(PlayerDB::Settings().notOffers);
    EXPECT_EQ(PlayerDB::Games().lastVsChapterIndex, -1);
    EXPECT_TRUE(PlayerDB::Cars().IsCurrentGarageEnvironment(1));
}

TEST_F(PlayerDataTest, AStoredCarReadsWithThePlainRecordsValues) {
    // A car stored without its parts reads with four parts at 0, as the plain record has them.
    const Json stored = {{"Cars", {{"cars", Json::array({Json::array({30001, {{"id", 30001}}})})}}}};
    ASSERT_TRUE(MainStore().Save(PlayerDB::DATA_KEY, stored).Succeeded());
    PlayerDB::Load("test@Car");
    const VehicleData* car = PlayerDB::Cars().cars.Find(30001);
    // Find gives a null pointer when the id is not in the map, so the test stops here before it
    // uses the car.
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->parts.size(), 4u);
    EXPECT_EQ(car->parts[0].value, 0);
    EXPECT_EQ(car->vsCareerWins, -1);
    EXPECT_FALSE(car->isNew);
    // The contrast to the stored car: this constructor sets parts to 100 and marks the car as new.
    // If loading started from it, a car stored without these fields would turn up with values that
    // it was not saved with.
    const VehicleData created(30002, 1);
    EXPECT_EQ(created.parts[3].value, 100);
    EXPECT_TRUE(created.isNew);
    EXPECT_EQ(created.liveries, std::vector<std::uint8_t>{1});
}

} // namespace
