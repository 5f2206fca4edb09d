#pragma once

#include "data/PlayerDB.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/WriteQueue.h"
#include "game/BootGame.h"
#include "modes/rewards/RewardPack.h"
#include "modes/rewards/Rewards.h"
#include "tools/GameRace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace tools_test {

// Boots the game on empty player data, so that no race reads the records an earlier one wrote. A save still
// queued by the last run would land after the wipe, so the queue is drained first.
inline void BootOnEmptyData(const BootOptions& options = {}) {
    engine::WriteQueue::Shared().WaitIdle();
    for (const auto& entry : std::filesystem::directory_iterator(engine::DataFolder::Shared().Path())) {
        std::filesystem::remove_all(entry.path());
    }
    BootGame(options);
}

// The finish menu's button, then the frames until the reward sequence opens (or the frames run out).
inline void LeaveToRewards(Module::Cars::GameRace& race, int frames = 600) {
    race.LeaveToMenus();
    for (int frame = 0; frame < frames && race.GamePhase() != Module::Core::Phase::GAME_OVER_REWARDS; ++frame) {
        race.Step();
    }
}

// The packs the reward queue holds now.
inline std::vector<std::shared_ptr<Module::Core::RewardPack>> QueuedPacks() {
    const auto& queued = Module::Core::Rewards::Current().Packs();
    return {queued.begin(), queued.end()};
}

// The game saved, shut down and booted again on the saved data.
inline void SaveAndBootAgain() {
    PlayerDB::Save(true, "test");
    ShutdownGame();
    BootGame();
}

// A fresh game on empty player data for each test, and again for each reboot.
template <typename Base = ::testing::Test> class FreshGame : public Base {
protected:
    void SetUp() override { BootOnEmptyData(Options()); }
    void TearDown() override { ShutdownGame(); }
    void Reboot() const {
        ShutdownGame();
        BootOnEmptyData(Options());
    }
    virtual BootOptions Options() const { return {}; }
};

} // namespace tools_test
