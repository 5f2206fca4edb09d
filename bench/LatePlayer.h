/*
 * Builds a large, repeatable player save for benchmarks and keeps an engine running around it.
 * PlayerDataBench deletes the old save file, boots the engine, fills the player's container with
 * fixed data, then saves and flushes, so there is a file to measure or load. Its static methods
 * work on the shared player data and its file, not on state in the object. The shared data folder
 * must already be a scratch one when a bench is constructed, because the save in it is replaced.
 */
#pragma once

#include "data/PlayerDB.h"
#include "data/records/CareerEventData.h"
#include "data/records/CareerRaceData.h"
#include "data/records/ClaimedDailyReward.h"
#include "data/records/EventData.h"
#include "data/records/JackpotReward.h"
#include "data/records/Leaderboard.h"
#include "data/records/LuckyTimeData.h"
#include "data/records/PlayerCarsData.h"
#include "data/records/PlayerDataContainer.h"
#include "data/records/PlayerMessageData.h"
#include "data/records/PlayerProfileData.h"
#include "data/records/PurchasingData.h"
#include "data/records/VehicleData.h"
#include "engine/core/Engine.h"
#include "engine/storage/DataFolder.h"
#include "foundation/time/UTCTime.h"

#include <filesystem>
#include <string>

// The row count includes the player, who is row 0, and each row gets one score per race. With 0
// rows the board has no participants but still has scoresSetted true.
inline Leaderboard FullBoard(int eventId, int rows, int races) {
    Leaderboard board;
    board.eventId = eventId;
    board.scoresSetted = true;
    for (int i = 0; i < rows; ++i) {
        EventParticipant rival;
        rival.id = i;
        rival.isPlayer = i == 0;
        rival.avatar = "avatar_" + std::to_string(i % 12);
        rival.username = "Rival Driver " + std::to_string(i);
        rival.level = 10 + i;
        rival.car = "Car Model " + std::to_string(i);
        rival.carId = 30000 + i;
        rival.country = "AL";
        // Row 2 in race 1 scores 60000 + 74 + 1 = 60075. The step of 37 between rows is larger
        // than the number of races the callers here ask for, at most 4, so no two rows share a
        // score.
        for (int race = 0; race < races; ++race) {
            rival.scores.push_back(60000 + 37 * i + race);
        }
        board.participants.push_back(rival);
    }
    return board;
}

// A player late in the game: a full garage with its spin queues and posters, six career seasons with their
// leaderboards, a week of events, every track variant scored, a long ledger, full logs and inbox.
inline void FillLatePlayer(PlayerDataContainer& data) {
    // Expects a container that was not filled before: much of the data is appended, so a second
    // call would double the posters, spins, seasons and messages, while the car records, keyed by
    // id, would just be overwritten.
    data.Profile.xp = 2'500'000;
    data.Profile.rank = 48;
    data.Profile.devices = {"device-a", "device-b", "device-c", "device-d"};
    data.Profile.versionHistory = {1300, 1330, 1400, 1420};
    for (int car = 0; car < 40; ++car) {
        const int id = 30001 + car;
        VehicleData record(id, 1);
        record.upgradedNum = static_cast<std::uint8_t>(car % 19);
        record.liveries = {1, 2, 3};
        record.spent = Currency(FundType::Cash, 90000 + 1000 * car);
        data.Cars.cars[id] = record;
        data.Cars.satildi[id] = record.spent;
        for (int part = 0; part < 21; part += 2) {
            data.Cars.posterData.collected[id].push_back(part);
        }
        // Half of the 40 cars carry spins, which makes 20 * 40 = 800 queued prizes and 20 * 20 =
        // 400 claimed ones.
        if (car < 20) {
            LuckyTimeData& spins = data.Cars.luckyTimeData[id];
            spins.carId = id;
            spins.spinned = 20;
            for (int prize = 0; prize < 40; ++prize) {
                spins.queue.push_back(JackpotReward{RewardType::Cash, {300 + prize}});
            }
            for (int prize = 0; prize < 20; ++prize) {
                spins.claimed.push_back(JackpotReward{RewardType::Poster, {1, 2, 3}});
            }
        }
    }
    for (int season = 0; season < 6; ++season) {
        // This reference holds only until careerGames grows again, so each season takes its own
        // and fills all its events before the next season is added.
        std::vector<CareerEventData>& events = data.Games.careerGames.emplace_back();
        for (int event = 0; event < 8; ++event) {
            CareerEventData& record = events.emplace_back();
            record.completed = season < 5;
            record.tracks = {101, 102, 103, 104};
            record.readyRewards = {Currency(FundType::Cash, 12000), Currency(FundType::Gold, 10, 15)};
            record.races = {CareerRaceData{61000, 1, 2}, CareerRaceData{59000, 2, 2}};
            // Season 3, event 2 gets board id 302. The career boards together hold 6 * 8 * 10 * 4
            // = 1920 scores.
            record.board = FullBoard(season * 100 + event, 10, 4);
        }
    }
    for (int event = 0; event < 7; ++event) {
        EventData& record = data.Games.eventData[500 + event];
        record.scores = {1, 2, 1};
        record.board = FullBoard(500 + event, 8, 3);
    }
    for (int variant = 0; variant < 60; ++variant) {
        for (std::uint8_t group = 0; group < 4; ++group) {
            data.Metric.SaveTimeScore(variant, group, group % 4, 60000 + variant);
            data.Metric.SaveDriftScore(variant, group, group % 4, 4000 + variant);
        }
    }
    for (int tag = 0; tag < 40; ++tag) {
        data.Inventory.earned[FundType::Cash]["source_" + std::to_string(tag)] = 1000 * tag;
        data.Inventory.spent[FundType::Gold]["sink_" + std::to_string(tag)] = 10 * tag;
    }
    for (int purchase = 0; purchase < 20; ++purchase) {
        data.Inventory.purchaseData.push_back(PurchasingData{3, "gold_pack",
                                                             "GPA.1234-5678-" + std::to_string(purchase),
                                                             std::string(120, 't'), 1420, 1'900'000'000, "service-id"});
    }
    for (int day = 0; day < 120; ++day) {
        // Claims lie 86400 seconds apart, one a day. The last is 1'890'000'000 + 119 * 86400 =
        // 1'900'281'600, which still fits a 32-bit signed integer.
        data.Rewards.claimedDailyRewards.push_back(ClaimedDailyReward{
            DailyRewardType::GiftBox, 0, 1'890'000'000 + 86400 * day, {Currency(FundType::Gold, 10)}});
    }
    for (int entry = 0; entry < 31; ++entry) {
        // The filler text is there for its length: 31 * 200 = 6200 characters here and 50 * 300 =
        // 15000 in the messages below.
        data.Log.AddLog("Save@PlayerDB", std::string(200, 'e'));
    }
    for (int message = 0; message < 50; ++message) {
        data.Messages.messages.push_back(
            PlayerMessageData{1, message, "Message.Title.News", std::string(300, 'm'), 1'900'000'000, 0, false, true});
    }
}

// A booted engine whose player is the late player, saved once.
class PlayerDataBench {
public:
    PlayerDataBench() {
        // Removed before the boot, so the engine cannot pick up the save of an earlier benchmark.
        // A file that does not exist is no error here.
        std::filesystem::remove(engine::DataFolder::Shared().Path() / PlayerDB::DATA_FILE);
        engine::Engine::Boot();
        FillLatePlayer(PlayerDB::Data());
        Save();
        PlayerDB::Flush("Bench@PlayerDB");
    }
    ~PlayerDataBench() { engine::Engine::Shutdown(); }

    // Two game-clock seconds on, so the throttle never holds the write back.
    static PlayerDB::Error Save() {
        // Every call moves the clock on, so it runs further ahead the more often a benchmark
        // repeats.
        UTCTime::SetTime(UTCTime::Time() + PlayerDB::SaveInterval);
        return PlayerDB::Save(true, "Bench@PlayerDB");
    }
    // 0 when no save file was written (the run failed and says why).
    static double FileBytes() {
        std::error_code missing;
        const auto bytes =
            std::filesystem::file_size(engine::DataFolder::Shared().Path() / PlayerDB::DATA_FILE, missing);
        return missing ? 0.0 : static_cast<double>(bytes);
    }
};
