/*
 * Checks how the mode database looks up, resets and loads its modes and race types. Several tests
 * place an empty database under the asset name that the static functions use and fill its lists by
 * hand, while others read the authored one or deserialize a local one. Resources owns the adopted
 * objects, and a list entry stops resolving once its asset is unloaded, which lookups and resets
 * have to tolerate.
 */
#include "modes/ModeDB.h"
#include "data/services/ProgressionServices.h"
#include "engine/core/Json.h"
#include "engine/resources/Resources.h"
#include "modes/GameModeClasses.h"
#include "modes/ModesFixture.h"
#include "modes/ModesServices.h"
#include "modes/TestGameMode.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

using modes_test::ProbeMode;
using Module::Core::GameMode;
using Module::Core::GameModeClasses;
using Module::Core::ModeDB;
using Module::Core::TestGameMode;

namespace {

// Another class of mode, and one derived from the probe.
class OtherMode : public ProbeMode {};
class DerivedProbe : public ProbeMode {};

class ModeDBTest : public modes_test::ModesFixture {
protected:
    // Has to run before the static ModeDB functions are called, so that they find this empty
    // database under its asset name. The reference stays valid only while the asset is loaded.
    ModeDB& MadeDB() { return *engine::Resources::Adopt<ModeDB>(ModeDB::AssetName(), std::make_unique<ModeDB>()); }
    template <typename T> T& Asset(const std::string& name) {
        return *engine::Resources::Adopt<T>(name, std::make_unique<T>());
    }
};

TEST_F(ModeDBTest, AModeIsTheFirstListedOfItsClassThatStillExists) {
    ModeDB& db = MadeDB();
    OtherMode& other = Asset<OtherMode>("Other");
    DerivedProbe& gone = Asset<DerivedProbe>("Gone");
    ProbeMode& first = Asset<ProbeMode>("First");
    ProbeMode& second = Asset<ProbeMode>("Second");
    db.gameModes = {&other, &gone, &first, &second};
    EXPECT_EQ(ModeDB::GetGameMode<OtherMode>(), &other);
    EXPECT_EQ(ModeDB::GetGameMode<DerivedProbe>(), &gone);
    // The position in the list decides, not the closest class: Other stands first and derives from
    // ProbeMode, so it wins over the exact match further on.
    EXPECT_EQ(ModeDB::GetGameMode<ProbeMode>(), &other) << "a derived class counts";
    // The entry stays in the list but no longer resolves, and the reference must not be used from
    // here on.
    engine::Resources::UnloadAsset(&gone);
    EXPECT_EQ(ModeDB::GetGameMode<DerivedProbe>(), nullptr);
    db.gameModes = {&first, &second};
    EXPECT_EQ(ModeDB::GetGameMode<ProbeMode>(), &first);
    EXPECT_EQ(ModeDB::GetGameMode<TestGameMode>(), nullptr);
}

TEST_F(ModeDBTest, ResettingTheCacheResetsEveryExistingModeAndNothingWithoutOne) {
    ModeDB& db = MadeDB();
    // With no modes listed yet, the reset has nothing to do and must not fail.
    ModeDB::ResetCache();
    ProbeMode& first = Asset<ProbeMode>("First");
    ProbeMode& gone = Asset<ProbeMode>("Gone");
    first.requiredCarLevel = 2;
    // The mode that is about to be unloaded stands first, so the reset has to step over a dead
    // entry to reach the live one.
    db.gameModes = {&gone, &first};
    engine::Resources::UnloadAsset(&gone);
    GameMode::current = &first;
    ModeDB::ResetCache();
    EXPECT_EQ(first.requiredCarLevel, -1);
    EXPECT_EQ(GameMode::current, &first) << "the current mode stays current";
}

TEST_F(ModeDBTest, ARaceTypeIsFoundByItsId) {
    MadeDB().gameTypes = {&Type("GameType_Championship"), &Type("GameType_VS")};
    // The argument is an id and not a position, as 5 in a list of two shows. Id 0 is an ordinary
    // one, and 3 belongs to neither entry.
    EXPECT_EQ(ModeDB::GetGameType(5), &Type("GameType_VS"));
    EXPECT_EQ(ModeDB::GetGameType(0), &Type("GameType_Championship"));
    EXPECT_EQ(ModeDB::GetGameType(3), nullptr);
}

TEST_F(ModeDBTest, TheTestModeRacesItsFirstRaceTypeAndPaysNothing) {
    TestGameMode& test = TestGameMode::Create();
    EXPECT_EQ(GameMode::current, &test);
    EXPECT_EQ(&TestGameMode::GetInstance(), &test);
    EXPECT_EQ(test.ModeEventLocation(), "");
    test.gameTypeSettings = {{&Type("GameType_TimeTrial"), ""}, {&Type("GameType_Drift"), ""}};
    // No Run is called: entering this phase makes the mode pick the first entry of its settings.
    test.SetGamePhase(Module::Core::Phase::MODE_CREATED);
    EXPECT_EQ(test.CurrentGameType(), &Type("GameType_TimeTrial"));
    engine::Resources::UnloadAsset(&test);
    EXPECT_NE(&TestGameMode::GetInstance(), nullptr) << "made again once gone";
}

// The authored database: one asset per mode class, every race type resolved, the rivals' dirt colours present.
TEST_F(ModeDBTest, TheAuthoredModesEachNameTheirClassAndResolveTheirRaceTypes) {
    const std::set<std::string> classes{"CareerGameMode", "EventsGameMode", "VSGameMode", "FreeGameMode",
                                        "BonusGameMode"};
    // The probe takes each class name before the database is loaded, because an asset whose class
    // is not registered is left out of the list.
    for (const std::string& name : classes) {
        GameModeClasses::Register<ProbeMode>(name);
    }
    // Capturing starts before the load, so that complaints made during it are seen.
    testing_support::LogCapture log;
    const ModeDB& db = ModeDB::Instance();
    EXPECT_FALSE(log.Contains("ModeDB")) << "every listed asset loads";
    ASSERT_EQ(db.gameModes.size(), classes.size());
    std::set<std::string> named;
    for (const auto& entry : db.gameModes) {
        const GameMode& mode = *entry;
        const auto data = engine::Resources::ReadAssetData(mode.Name());
        ASSERT_TRUE(data) << mode.Name();
        // Every mode here is built as a probe, so its class name can only be checked in the
        // asset's own data.
        named.insert(engine::JsonValue(*data, "type", std::string()));
        EXPECT_FALSE(mode.gameTypeSettings.empty()) << mode.Name();
        for (const GameMode::GameTypeSettings& settings : mode.gameTypeSettings) {
            EXPECT_NE(settings.type, nullptr) << mode.Name();
            EXPECT_EQ(settings.rankingMenu, "menu_BasicRankingMenu") << mode.Name();
        }
        EXPECT_EQ(mode.rivalBodyDirtColors.size(), 6u) << mode.Name();
        EXPECT_FALSE(mode.completeMenuTemplate.empty()) << mode.Name();
    }
    EXPECT_EQ(named, classes) << "one asset per mode class";
    ASSERT_EQ(db.gameTypes.size(), 6u);
    std::set<int> ids;
    for (const auto& type : db.gameTypes) {
        ASSERT_NE(type, nullptr);
        // The insertion fails for an id already in the set, which makes this the check for
        // duplicates.
        EXPECT_TRUE(ids.insert(type->id).second) << type->id;
        EXPECT_FALSE(type->music.empty()) << type->id;
        EXPECT_FALSE(type->audioMixer.empty()) << type->id;
    }
}

TEST_F(ModeDBTest, AModeAssetWhoseClassIsNotBuiltIsLeftOutAndSaidSo) {
    testing_support::LogCapture log;
    ModeDB db;
    // A bad entry costs only itself: each one is logged and dropped, Deserialize still returns
    // true, and the drift type remains. CareerGameMode fails only while no class is registered
    // under that name, so the previous test's registrations must not reach this one.
    ASSERT_TRUE(db.Deserialize(engine::Json::parse(R"({"gameModes": ["CareerGameMode", "NoSuchMode"],
        "gameTypes": ["GameType_Drift", "GameType_Nothing"]})")));
    EXPECT_TRUE(db.gameModes.empty());
    EXPECT_TRUE(log.Contains("CareerGameMode"));
    EXPECT_TRUE(log.Contains("NoSuchMode"));
    ASSERT_EQ(db.gameTypes.size(), 1u);
    EXPECT_TRUE(log.Contains("GameType_Nothing"));
}

TEST_F(ModeDBTest, ThePlayerDataReloadResetsTheModesThroughTheInstalledService) {
    ModeDB& db = MadeDB();
    ProbeMode& listed = Asset<ProbeMode>("Listed");
    listed.raceIndex = 4;
    db.gameModes = {&listed};
    Module::Core::ModesServices::Install();
    // The call goes through the player data's service interface, not through ModeDB. The race
    // index falling from 4 to 0 shows that Install connected the two.
    ProgressionServices::Current().ResetModeCache();
    EXPECT_EQ(listed.raceIndex, 0);
}

} // namespace
