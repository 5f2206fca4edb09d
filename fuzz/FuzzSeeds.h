#pragma once

#include "data/records/PlayerDataContainer.h"
#include "engine/core/Json.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A container with something in most records, so the fuzzer starts from the shapes a real save has.
inline engine::Json SeedDocument() {
    PlayerDataContainer data;
    data.Profile.xp = 2500;
    data.Profile.devices = {"device-a", "device-b"};
    data.Inventory.cash = 98000;
    data.Inventory.earned[FundType::Cash]["race"] = 1000;
    data.Cars.cars[30001] = VehicleData(30001, 1);
    data.Cars.satildi[30001] = Currency(FundType::Cash, 90000);
    data.Cars.posterData.collected[30001] = {1, 3};
    data.Games.careerGames.emplace_back().emplace_back().tracks = {101, 102};
    data.Rewards.claimedDailyRewards.push_back(ClaimedDailyReward{});
    data.Log.AddLog("Save@PlayerDB", "message");
    return engine::Json{{"data", data}};
}

// With $TRELUNE_FUZZ_SEEDS set, writes `text` there as a seed file once.
inline void WriteSeed(const std::string& name, const std::string& text) {
    const char* folder = std::getenv("TRELUNE_FUZZ_SEEDS");
    if (folder == nullptr || *folder == '\0') {
        return;
    }
    std::filesystem::create_directories(folder);
    std::ofstream(std::filesystem::path(folder) / name, std::ios::binary) << text;
}
