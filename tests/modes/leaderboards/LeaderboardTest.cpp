#include "modes/leaderboards/Leaderboard.h"
#include "cars/catalogue/CarDB.h"
#include "data/migration/LegacyLeaderboards.h"
#include "data/records/PlayerProfileData.h"
#include "modes/ModesFixture.h"
#include "modes/career/IEvent.h"
#include "modes/extra/Avatars.h"
#include "race/flow/ChapterDB.h"
#include "race/flow/ChapterVariant.h"
#include "race/services/RaceStoreServices.h"
#include "support/LogCapture.h"
#include "support/ScopedService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using Module::Cars::CarGroup;
using Module::Core::EventRace;
using LeaderboardRules = Module::Core::Leaderboard;

namespace {

// An event of races on one track with a board of any size.
class FakeEvent : public Module::Core::IEvent {
public:
    FakeEvent(int entries, int raceCount, std::uint8_t laps) : entries(entries) {
        races.resize(static_cast<std::size_t>(raceCount));
        for (EventRace& race : races) {
            race.raceTrack = Module::Chapters::ChapterDB::GetChapterVariantById(TrackId);
            race.laps = laps;
        }
    }

    std::string Title() const override { return "test"; }
    int LeaderboardEntryNum() const override { return entries; }
    std::vector<EventRace>& Races() override { return races; }
    int GetRacesNum() const override { return static_cast<int>(races.size()); }
    bool HasLeaderboard() const override { return true; }
    EventRace* GetRace(int ind) override { return &races.at(static_cast<std::size_t>(ind)); }
    Module::Core::GameType* GetGameType() const override { return nullptr; }
    int GetNextRaceIndex() override { return 0; }
    std::int8_t GetRequiredCarLevel() override { return 0; }
    ::Leaderboard* GetLeaderboard() override { return nullptr; }
    int GetExtraTime() const override { return 0; }
    const Module::Chapters::ChapterVariant* GetRaceTrack(int) override { return nullptr; }

    static constexpr int TrackId = 1040;
    int entries;
    std::vector<EventRace> races;
};

class PremiumStore : public Module::Core::RaceStoreServices {
public:
    bool CanBePremium() override { return premium; }
    bool premium = true;
};

// The events mode as the current mode.
class EventsMode : public modes_test::ProbeMode {
public:
    bool IsEventsGameMode() const override { return true; }
};

class LeaderboardTest : public modes_test::ModesFixture {
protected:
    ::Leaderboard Generated(ScoreType type, int entries, int races, std::uint8_t laps = 1) {
        FakeEvent event(entries, races, laps);
        ::Leaderboard board;
        board.scoreType = static_cast<std::uint8_t>(type);
        LeaderboardRules(board).SetScores(CarGroup::CLASSIC, event);
        return board;
    }
    // A hand-made board: one row per score list, the first the player's.
    static ::Leaderboard Board(ScoreType type, const std::vector<std::vector<std::int32_t>>& scores) {
        ::Leaderboard board;
        board.scoreType = static_cast<std::uint8_t>(type);
        for (std::size_t row = 0; row < scores.size(); ++row) {
            EventParticipant participant;
            participant.id = row == 0 ? LeaderboardRules::PlayerId : static_cast<std::int32_t>(row);
            participant.isPlayer = row == 0;
            participant.scores = scores[row];
            board.participants.push_back(participant);
        }
        return board;
    }
    static std::vector<std::int32_t> Ids(const std::vector<LeaderboardEntry>& entries) {
        std::vector<std::int32_t> ids;
        for (const LeaderboardEntry& entry : entries) {
            ids.push_back(entry.id);
        }
        return ids;
    }
    static std::vector<std::int32_t> Ids(const std::vector<EventParticipant>& participants) {
        std::vector<std::int32_t> ids;
        for (const EventParticipant& participant : participants) {
            ids.push_back(participant.id);
        }
        return ids;
    }

    PremiumStore store;
    testing_support::ScopedService<Module::Core::RaceStoreServices> installedStore{store};
};

TEST_F(LeaderboardTest, ATimedEventsOpponentsGetFasterRaceByRace) {
    EventsMode events;
    Module::Core::GameMode::current = &events;
    const auto& track = *Module::Chapters::ChapterDB::GetChapterVariantById(FakeEvent::TrackId);
    const int target = track.GetBestTime(*Module::Cars::CarDB::GetSpeedProfile(CarGroup::CLASSIC), 0);
    const int laps = 2;
    // Progress 1, then 2/3 and 1/3 of the way through the event's three races.
    const int progressTime[] = {800, 533, 266};
    for (int run = 0; run < 20; ++run) {
        const ::Leaderboard board = Generated(ScoreType::Time, 10, 3, laps);
        const EventParticipant& first = board.participants[1];
        ASSERT_EQ(first.id, 1);
        for (int race = 0; race < 3; ++race) {
            const int base = target + progressTime[race] + 500;
            EXPECT_GE(first.scores[race], (base - 100) * laps) << "race " << race;
            EXPECT_LE(first.scores[race], (base + 100) * laps) << "race " << race;
            const int second = board.participants[2].scores[race] - first.scores[race];
            const int fifth = board.participants[5].scores[race] - first.scores[race];
            EXPECT_GE(second, 150 * laps) << "race " << race;
            EXPECT_LE(second, 300 * laps) << "race " << race;
            EXPECT_GE(fifth, 705 * laps) << "race " << race;
            EXPECT_LE(fifth, 4000 * laps) << "race " << race;
        }
    }
}

TEST_F(LeaderboardTest, ARankBoardDrawsItsOpponentsAroundTheTargetTimeAndRanksOnlyTheRaceField) {
    // An endurance board: eight entries, a field of six. The opponents are drawn as on a time board; the race then
    // writes the places of its field, and the two opponents outside it keep their drawn times.
    const auto& track = *Module::Chapters::ChapterDB::GetChapterVariantById(FakeEvent::TrackId);
    const int target = track.GetBestTime(*Module::Cars::CarDB::GetSpeedProfile(CarGroup::CLASSIC), 0);
    ::Leaderboard board = Generated(ScoreType::Rank, 8, 1);
    ASSERT_EQ(board.participants.size(), 8u);
    const int base = target + 800 + 500;
    EXPECT_GE(board.participants[1].scores[0], base - 100);
    EXPECT_LE(board.participants[1].scores[0], base + 100);
    const std::int32_t field = 6;
    for (std::int32_t row = 0; row < field; ++row) {
        board.participants[static_cast<std::size_t>(row)].scores[0] = field - row;
    }
    const std::vector<LeaderboardEntry> listing = LeaderboardRules(board).GetLeaderboardForRace(0, true);
    std::vector<std::int32_t> ids = Ids(listing);
    ASSERT_EQ(ids.size(), 8u);
    std::sort(ids.begin() + field, ids.end());
    EXPECT_EQ(ids, (std::vector<std::int32_t>{5, 4, 3, 2, 1, LeaderboardRules::PlayerId, 6, 7}))
        << "the field by place, then the two outside it";
    EXPECT_GT(listing[6].score, base - 100) << "a drawn time, not a place";
    EXPECT_EQ(LeaderboardRules(board).GetPlayerRank(0), field);
}

TEST_F(LeaderboardTest, DriftOpponentsTrailTheFirstByWideningOffsets) {
    const int laps = 2;
    for (int run = 0; run < 20; ++run) {
        const ::Leaderboard board = Generated(ScoreType::Drift, 8, 3, laps);
        for (int race = 0; race < 3; ++race) {
            const int first = board.participants[1].scores[race];
            const int second = board.participants[2].scores[race];
            const int fifth = board.participants[5].scores[race];
            EXPECT_GE(first - second, 50 * laps);
            EXPECT_LE(first - second, 100 * laps);
            EXPECT_GE(first - fifth, 350 * laps);
            EXPECT_LE(first - fifth, 500 * laps);
            const std::vector<LeaderboardEntry> listed =
                LeaderboardRules(const_cast<::Leaderboard&>(board)).GetLeaderboardForRace(race);
            EXPECT_EQ(listed.front().id, 1) << "the highest first";
        }
    }
}

TEST_F(LeaderboardTest, TheBoardHoldsThePlayerFirstAndItsSizeLessOneOpponents) {
    for (const int size : {1, 2, 10}) {
        const ::Leaderboard board = Generated(ScoreType::Time, size, 3);
        ASSERT_EQ(board.participants.size(), static_cast<std::size_t>(size));
        const EventParticipant& player = board.participants.front();
        EXPECT_TRUE(player.isPlayer);
        EXPECT_EQ(player.id, LeaderboardRules::PlayerId);
        EXPECT_EQ(player.liveryId, LeaderboardRules::DefaultLiveryId);
        EXPECT_EQ(player.scores, (std::vector<std::int32_t>{0, 0, 0}));
        for (int row = 1; row < size; ++row) {
            EXPECT_EQ(board.participants[row].id, row);
            EXPECT_NE(board.participants[row].carId, 0);
        }
    }
}

TEST_F(LeaderboardTest, OpponentsTakeTheirNamesFlagsAndAvatarsFromTheCatalogues) {
    PlayerDB::User().SetLevel(12);
    for (const EventParticipant& opponent : Generated(ScoreType::Time, 10, 1).participants) {
        if (opponent.isPlayer) {
            continue;
        }
        EXPECT_FALSE(opponent.username.empty());
        EXPECT_LE(opponent.username.size(), 15u) << opponent.username;
        EXPECT_FALSE(opponent.country.empty()) << opponent.username;
        const auto& avatars = Module::Core::Extra::Avatars::Instance().avatars;
        const auto avatar = std::find_if(avatars.begin(), avatars.end(),
                                         [&](const auto& known) { return known->spriteName == opponent.avatar; });
        ASSERT_NE(avatar, avatars.end()) << opponent.avatar;
        EXPECT_TRUE((*avatar)->levelLimit <= opponent.level || avatar == avatars.begin()) << opponent.avatar;
    }
}

TEST_F(LeaderboardTest, AtMostSevenOfTenOpponentsArePremiumAndNoneBeforeTheStart) {
    auto premiums = [](const ::Leaderboard& board) {
        return std::count_if(board.participants.begin(), board.participants.end(),
                             [](const EventParticipant& participant) { return participant.premium; });
    };
    EXPECT_EQ(premiums(Generated(ScoreType::Time, 10, 1)), 7);
    store.premium = false;
    EXPECT_EQ(premiums(Generated(ScoreType::Time, 10, 1)), 0);
}

TEST_F(LeaderboardTest, OpponentLevelsLieFiveBelowToThreeAboveThePlayersWithinOneTo999) {
    const struct {
        std::int32_t player;
        std::int32_t lowest;
        std::int32_t highest;
    } cases[] = {{1, 1, 4}, {998, 993, 999}, {20, 15, 23}};
    for (const auto& c : cases) {
        PlayerDB::User().SetLevel(c.player);
        std::int32_t low = 1000;
        std::int32_t high = 0;
        for (int run = 0; run < 30; ++run) {
            for (const EventParticipant& participant : Generated(ScoreType::Time, 10, 1).participants) {
                if (!participant.isPlayer) {
                    low = std::min(low, participant.level);
                    high = std::max(high, participant.level);
                }
            }
        }
        EXPECT_EQ(low, c.lowest) << c.player;
        EXPECT_EQ(high, c.highest) << c.player;
    }
}

TEST_F(LeaderboardTest, ARaceOfNoLapsIsScoredAsOneAndBecomesOneLap) {
    FakeEvent event(4, 1, 0);
    ::Leaderboard board;
    LeaderboardRules(board).SetScores(CarGroup::CLASSIC, event);
    EXPECT_EQ(event.races[0].laps, 1);
    EXPECT_GT(board.participants[1].scores[0], 0);
}

TEST_F(LeaderboardTest, AGroupWithoutCarsLeavesTheBoardEmpty) {
    FakeEvent event(10, 3, 1);
    ::Leaderboard board;
    testing_support::LogCapture log;
    LeaderboardRules rules(board);
    rules.SetScores(static_cast<CarGroup>(9), event);
    EXPECT_TRUE(log.Contains("arabalar yok"));
    EXPECT_TRUE(rules.IsEmpty());
    EXPECT_EQ(rules.EntryNum(), 0);
    EXPECT_EQ(rules.GetPlayerRank(0), 0);
    EXPECT_EQ(rules.GetBestScoreForRace(0), 0);
    EXPECT_EQ(rules.GetRankForRace(3), -1);
}

TEST_F(LeaderboardTest, EliminationTakesTheWorstOfEachWindowOfTheGroup) {
    struct Case {
        const char* name;
        ScoreType type;
        int group;
        int count;
        std::vector<std::int32_t> race;
        std::vector<std::int32_t> eliminated;
    };
    const Case cases[] = {
        {"whole field", ScoreType::Rank, 4, 2, {1, 4, 2, 3}, {1, 3}},
        {"two windows", ScoreType::Time, 5, 2, {10, 90, 20, 30, 40, 50, 60, 99, 70, 80}, {1, 7}},
        {"equal entries keep the earlier", ScoreType::Time, 3, 1, {10, 50, 50}, {1}},
        {"the player goes but keeps its entries", ScoreType::Time, 3, 1, {90, 50, 40}, {1000}},
        {"drift takes the lowest", ScoreType::Drift, 3, 1, {900, 100, 500}, {1}},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<std::int32_t>> scores;
        for (const std::int32_t entry : c.race) {
            scores.push_back({entry, 0});
        }
        ::Leaderboard board = Board(c.type, scores);
        const std::vector<EventParticipant> gone = LeaderboardRules(board).Eliminate(0, c.group, c.count);
        EXPECT_EQ(Ids(gone), c.eliminated) << c.name;
        for (const EventParticipant& participant : board.participants) {
            const bool out = std::find(c.eliminated.begin(), c.eliminated.end(), participant.id) != c.eliminated.end();
            const bool marked = participant.scores == std::vector<std::int32_t>{-1, -1};
            EXPECT_EQ(marked, out && !participant.isPlayer) << c.name << " " << participant.id;
        }
    }
}

TEST_F(LeaderboardTest, TheNextRacesFieldLeavesOutTheEliminated) {
    ::Leaderboard board = Board(ScoreType::Rank, {{1, 0}, {3, 0}, {2, 0}, {4, 0}});
    LeaderboardRules rules(board);
    rules.Eliminate(0, 4, 1);
    EXPECT_EQ(Ids(rules.GetParticipants(1, 4)), (std::vector<std::int32_t>{1000, 1, 2}));
    EXPECT_EQ(Ids(rules.GetParticipants(1, 2)), (std::vector<std::int32_t>{1000, 1}));
    EXPECT_EQ(Ids(rules.GetParticipants(0, 9)), (std::vector<std::int32_t>{1000, 1, 2, 3}));
    EXPECT_EQ(rules.GetActiveRacers(1).size(), 3u);
}

TEST_F(LeaderboardTest, TheBestScoreIgnoresMissingAndEliminatedEntries) {
    struct Case {
        ScoreType type;
        std::vector<std::vector<std::int32_t>> scores;
        std::int32_t best;
    };
    const Case cases[] = {
        {ScoreType::Time, {{0}, {-1}, {-1}}, 0},
        {ScoreType::Time, {{0}, {5200}, {-1}, {4900}}, 4900},
        {ScoreType::Drift, {{0}, {1200}, {-1}, {1500}}, 1500},
        {ScoreType::Time, {{0}, {}}, 0},
    };
    for (const Case& c : cases) {
        ::Leaderboard board = Board(c.type, c.scores);
        EXPECT_EQ(LeaderboardRules(board).GetBestScoreForRace(0), c.best);
    }
    ::Leaderboard empty;
    EXPECT_EQ(LeaderboardRules(empty).GetBestScoreForRace(0), 0);
}

TEST_F(LeaderboardTest, EliminatedOpponentsListAfterTheOthersAndTheirMarksAddNothing) {
    ::Leaderboard board = Board(ScoreType::Time, {{60000, 61000}, {59000, -1}, {62000, 60000}});
    LeaderboardRules rules(board);
    EXPECT_EQ(Ids(rules.GetLeaderboardForRace(1)), (std::vector<std::int32_t>{2, 1000, 1}));
    EXPECT_EQ(rules.GetPlayerRank(1), 2);
    const std::vector<LeaderboardEntry> totals = rules.SortLeaderboard(2);
    EXPECT_EQ(Ids(totals), (std::vector<std::int32_t>{1000, 2, 1}));
    EXPECT_EQ(totals.back().score, 59000) << "the mark adds nothing";
    EXPECT_EQ(rules.GetRankForRace(2), 1);
    EXPECT_EQ(rules.GetRankForRace(1), 2) << "after the first race only, the opponent 1 leads";
    for (const LeaderboardEntry& entry : rules.SortLeaderboard(0)) {
        EXPECT_EQ(entry.score, 0);
    }
    EXPECT_EQ(rules.SortLeaderboard(2).front().scoreStr, "02:01.000");
}

TEST_F(LeaderboardTest, TheUnsortedListingShowsAShortRowsLastEntryAndGoesOn) {
    ::Leaderboard board = Board(ScoreType::Drift, {{500}, {700, 800}, {-1, -1}, {300, 400}});
    const std::vector<LeaderboardEntry> listed = LeaderboardRules(board).GetLeaderboardForRace(1, false);
    EXPECT_EQ(Ids(listed), (std::vector<std::int32_t>{1000, 1, 3}));
    EXPECT_EQ(listed[0].score, 500);
    EXPECT_EQ(listed[1].score, 800);
    EXPECT_EQ(listed[2].score, 400);
}

TEST_F(LeaderboardTest, ThePlayersScoresFillItsRowAndABoardWithoutOneGainsARow) {
    ::Leaderboard board = Board(ScoreType::Time, {{0, 0}, {5000, 5100}});
    LeaderboardRules rules(board);
    rules.AddPlayerScore(1, 4800, "thumb_a");
    rules.AddPlayerScore(2, 4700, "thumb_b");
    EXPECT_EQ(rules.GetPlayer()->scores, (std::vector<std::int32_t>{0, 4800, 4700}));
    EXPECT_EQ(rules.GetPlayer()->car, "thumb_b");
    EXPECT_EQ(rules.GetPlayerTotalScore(), 9500);
    EXPECT_EQ(rules.GetPlayerRank(1), 1);

    ::Leaderboard opponents = Board(ScoreType::Time, {{5000}});
    opponents.participants[0].isPlayer = false;
    LeaderboardRules without(opponents);
    EXPECT_EQ(without.GetPlayer(), nullptr);
    EXPECT_EQ(without.GetPlayerTotalScore(), 0);
    EXPECT_EQ(without.GetPlayerRank(0), 1);
    EXPECT_EQ(without.GetRankForRace(1), -1);
    without.AddPlayerScore(0, 4000, "thumb");
    ASSERT_NE(without.GetPlayer(), nullptr);
    EXPECT_EQ(without.GetPlayer()->id, 0);
    EXPECT_EQ(without.GetPlayer()->liveryId, LeaderboardRules::DefaultLiveryId);
    EXPECT_EQ(opponents.participants.back().scores, (std::vector<std::int32_t>{4000}));
}

TEST_F(LeaderboardTest, TheLegacyFilesAreTheMigrationsOwn) {
    for (const auto& settings :
         {LeaderboardRules::SaveFileSettings(7), LeaderboardRules::SaveFileSettingsEncrypted(7)}) {
        EXPECT_EQ(settings.fileName, LegacyLeaderboards::FileName(7));
        EXPECT_EQ(settings.fileName, "scrs_7.es3");
    }
    EXPECT_FALSE(LeaderboardRules::SaveFileSettings(7).encrypt);
    EXPECT_TRUE(LeaderboardRules::SaveFileSettingsEncrypted(7).encrypt);
    EXPECT_EQ(LeaderboardRules::SaveFileSettingsEncrypted(7).password,
              LegacyLeaderboards::EncryptedSettings(7).password);
    EXPECT_FALSE(LeaderboardRules::SaveFileSettingsEncrypted(7).password.empty());
    EXPECT_EQ(std::string(LeaderboardRules::KEY), LegacyLeaderboards::BoardKey);
}

} // namespace
