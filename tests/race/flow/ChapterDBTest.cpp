/*
 * Checks how the track database serves the versus rotation, the lists per game type and the
 * lookups by id, and what it keeps when it is read from JSON. Several tests put an empty database
 * where the static queries look for it, fill it by hand and then call those queries; one parses
 * its own and the last reads the authored one. Tracks own their variants, while the flat lists of
 * the database hold plain pointers into them. The position in the rotation is kept in the player's
 * game data, not in the database.
 */
#include "race/flow/ChapterDB.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerGameData.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Resources.h"
#include "race/RaceComponents.h"
#include "race/flow/Chapter.h"
#include "race/flow/ChapterVariant.h"
#include "race/racers/RaceFixture.h"
#include "race/track/TrackSettings.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <tuple>
#include <vector>

using Module::Chapters::Chapter;
using Module::Chapters::ChapterDB;
using Module::Chapters::ChapterVariant;

namespace {

// A track database of tracks made here, in the settings singleton's place.
class ChapterDBTest : public race_test::RaceFixture {
protected:
    // Resources takes the ownership; the returned reference is only for filling the database in
    // place.
    ChapterDB& MadeDB() {
        return *engine::Resources::Adopt<ChapterDB>(ChapterDB::AssetName(), std::make_unique<ChapterDB>());
    }
    // A track with one variant per id, playable in the game types.
    Chapter& AddTrack(ChapterDB& db, const std::string& name, const std::vector<int>& ids, std::vector<int> modes) {
        // Names must differ within a test: a second track of the same name would destroy the first
        // and leave its variants dangling in db.variants.
        auto& track = *(db.chapters[name] = std::make_unique<Chapter>());
        track.playableModes = std::move(modes);
        for (const int id : ids) {
            auto& variant = *track.variants.emplace_back(std::make_unique<ChapterVariant>());
            variant.id = id;
            variant.main = &track;
            db.variants.push_back(&variant);
        }
        return track;
    }
};

TEST_F(ChapterDBTest, TheRotationGoesOnFromTheSavedIndexAndStartsAgainOutsideIt) {
    ChapterDB& db = MadeDB();
    AddTrack(db, "Loop", {10, 11, 12}, {});
    db.vsChapters = db.variants;
    // With three entries, 0 gives 1, 1 gives 2, and 2 wraps to 0. Anything outside 0 to 2 starts
    // again at 0. The largest int is among them because adding one to it before the range check
    // would overflow.
    for (auto [saved, next] : {std::pair{2, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{1, 2}, std::pair{7, 0},
                               std::pair{-5, 0}, std::pair{2147483647, 0}}) {
        PlayerDB::Games().lastVsChapterIndex = saved;
        EXPECT_EQ(ChapterDB::GetNextVsChapter(), db.vsChapters[static_cast<std::size_t>(next)]) << saved;
        EXPECT_EQ(PlayerDB::Games().lastVsChapterIndex, next) << saved;
    }
}

TEST_F(ChapterDBTest, AnEmptyRotationGivesNoTrackAndSaysSo) {
    MadeDB();
    PlayerDB::Games().lastVsChapterIndex = 3;
    testing_support::LogCapture log;
    EXPECT_EQ(ChapterDB::GetNextVsChapter(), nullptr);
    EXPECT_TRUE(log.Contains("versus rotation is empty"));
    // With nothing to serve, the saved index stays as it was and is not reset.
    EXPECT_EQ(PlayerDB::Games().lastVsChapterIndex, 3);
}

TEST_F(ChapterDBTest, EachGameTypeListsATrackOnceAtItsFirstVariant) {
    ChapterDB& db = MadeDB();
    const Chapter& first = AddTrack(db, "First", {10, 11}, {0, 5});
    const Chapter& second = AddTrack(db, "Second", {20}, {5});
    // A track without game types must turn up in no list, though its variant is in the database.
    AddTrack(db, "Unplayable", {30}, {});
    // The first track's second variant comes after the second track's.
    std::swap(db.variants[1], db.variants[2]);
    // The variants now run 10, 20, 11, 30, so First comes up twice with Second in between.
    // Comparing only with the previous entry would list it twice. The null check comes first
    // because the next line dereferences the result.
    ASSERT_NE(ChapterDB::GetChaptersByGameType(5), nullptr);
    EXPECT_EQ(*ChapterDB::GetChaptersByGameType(5), (std::vector<const Chapter*>{&first, &second}));
    EXPECT_EQ(*ChapterDB::GetChaptersByGameType(0), (std::vector<const Chapter*>{&first}));
    // A game type that no track plays gives null and not an empty list, so callers have to check
    // before they iterate.
    EXPECT_EQ(ChapterDB::GetChaptersByGameType(3), nullptr);
    EXPECT_EQ(ChapterDB::GetChapterVariantById(20)->main, &second);
    EXPECT_EQ(ChapterDB::GetChapterVariantById(99), nullptr);
}

TEST_F(ChapterDBTest, AListedTrackOrVariantThatIsMissingIsLeftOutAndNamed) {
    testing_support::LogCapture log;
    ChapterDB db;
    // Only 1090 can be resolved: 1099 is no variant of its track, NoSuchTrack does not load, and 5
    // is not among the variants read. Parsing still succeeds and keeps the rest.
    ASSERT_TRUE(db.Deserialize(engine::Json::parse(R"({"variants": [{"track": "SablecrestLoop", "id": 1090},
        {"track": "SablecrestLoop", "id": 1099}, {"track": "NoSuchTrack", "id": 1}], "vsChapters": [1090, 5]})")));
    ASSERT_EQ(db.variants.size(), 1u);
    EXPECT_EQ(db.variants.front()->id, 1090);
    EXPECT_EQ(db.vsChapters, db.variants);
    EXPECT_TRUE(log.Contains("1099"));
    EXPECT_TRUE(log.Contains("NoSuchTrack"));
    EXPECT_TRUE(log.Contains("names the variant 5"));
}

// The authored database: every variant of every race track, each scene in its own weather, and a versus rotation of
// loop tracks.
TEST_F(ChapterDBTest, TheAuthoredDatabaseHoldsEveryVariantInItsWeather) {
    // The scenes loaded below carry race components such as the track settings, so the types are
    // registered before the first load.
    Module::Core::RegisterRaceComponents();
    const ChapterDB& db = ChapterDB::Instance();
    ASSERT_EQ(db.chapters.size(), 10u) << "every race track";
    EXPECT_EQ(db.chapters.count("TestCircuit"), 0u);
    std::set<int> ids;
    for (const auto& [name, chapter] : db.chapters) {
        ASSERT_EQ(chapter->variants.size(), 2u) << name;
        EXPECT_NE(chapter->variants[0]->atmosphere, chapter->variants[1]->atmosphere) << name;
    }
    ASSERT_EQ(db.variants.size(), 20u);
    for (const ChapterVariant* variant : db.variants) {
        EXPECT_TRUE(ids.insert(variant->id).second) << variant->id;
        // The id is the track's id times ten plus the weather's number, so 1090 belongs to track
        // 109 with weather 0.
        EXPECT_EQ(variant->id, variant->main->id * 10 + static_cast<int>(variant->atmosphere));
        ASSERT_TRUE(engine::SceneManager::LoadScene(variant->scene)) << variant->scene;
        // Must be asked for after each load, since the settings belong to the scene that was just
        // loaded.
        const Module::Core::TrackSettings* settings = Module::Core::TrackSettings::Instance();
        ASSERT_NE(settings, nullptr) << variant->scene;
        EXPECT_EQ(settings->atmosphere, variant->atmosphere) << variant->scene;
        // The effect settings have to be there exactly when the weather is wet; both a wet scene
        // without them and a dry one with them fail.
        EXPECT_EQ(settings->IsWetAtmosphere(), static_cast<bool>(settings->fXSettings)) << variant->scene;
    }
    ASSERT_GE(db.vsChapters.size(), 6u);
    for (const ChapterVariant* variant : db.vsChapters) {
        EXPECT_TRUE(variant->IsLoop()) << variant->id;
    }
}

} // namespace
