#pragma once

#include "data/PlayerDB.h"
#include "data/records/PlayerDataContainer.h"
#include "data/services/OnlineServices.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SaveFileStore.h"
#include "engine/storage/WriteQueue.h"
#include "foundation/time/UTCTime.h"
#include "support/EngineTest.h"
#include "support/ScopedService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace data_test {

// Records what the database reports to the backend and the inbox.
class RecordingOnline : public OnlineServices {
public:
    void SendLog(const std::string& location, const std::string& problem) override {
        logs.emplace_back(location, problem);
    }
    void SendDiskFullWarning() override { ++diskFullWarnings; }

    std::vector<std::pair<std::string, std::string>> logs;
    int diskFullWarnings = 0;
};

// A fresh engine, an empty data folder and a game clock of its own per test; the database is created anew on its
// first use in each test (the engine destroys it between tests).
class PlayerDataTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
            std::filesystem::remove_all(entry.path());
        }
        // Far from every other test's clock, so no earlier write holds this test's saves back.
        static std::int64_t nextStart = 1'800'000'000;
        nextStart += 100'000;
        start = nextStart;
        UTCTime::SetTime(start);
        PlayerMiscData::rateCounter = 0;
    }

    static const std::filesystem::path& Folder() { return engine::DataFolder::Shared().Path(); }
    static std::filesystem::path SaveFile() { return Folder() / PlayerDB::DATA_FILE; }
    static std::filesystem::path BackupFile() { return Folder() / (std::string(PlayerDB::DATA_FILE) + ".bak"); }
    static engine::SaveFileStore MainStore() { return engine::SaveFileStore(PlayerDB::SETTINGS()); }
    // The save file as it is once every queued write has ended.
    static engine::Bytes RawSave() {
        engine::WriteQueue::Shared().WaitIdle();
        return engine::AtomicFile::Read(SaveFile()).value_or(engine::Bytes{});
    }
    // The container as stored in the save file; null when it does not read.
    static engine::Json Stored() { return MainStore().Load(PlayerDB::DATA_KEY).value.value_or(engine::Json()); }
    // A new run: the engine and with it the database start again; the files and the game clock stay.
    static void RestartEngine() {
        const std::int64_t now = UTCTime::Time();
        engine::Engine::Shutdown();
        engine::Engine::Boot();
        UTCTime::SetTime(now);
    }

    // Sets the game clock to this many seconds after the test's start.
    void At(std::int64_t seconds) const { UTCTime::SetTime(start + seconds); }

    // The names in the data folder, sorted.
    static std::vector<std::string> FolderEntries() {
        engine::WriteQueue::Shared().WaitIdle();
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::int64_t start = 0;
    RecordingOnline online;

private:
    testing_support::ScopedService<OnlineServices> installedOnline{online};
};

} // namespace data_test
