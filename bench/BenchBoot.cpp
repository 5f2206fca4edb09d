// A returning player's boot from the boot scene to the main menu, headless, signed in with the desktop account,
// against the game's own backend on 127.0.0.1 and a time server on this machine: nothing outside is reached. Frames
// run back to back, as headless play runs them, so the figure is the road's work, not its tweens' game time. Counter:
// frames, the game frames one boot takes.

#include "TemporaryDataFolder.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerMiscData.h"
#include "data/records/PlayerProfileData.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/WriteQueue.h"
#include "engine/tasks/Worker.h"
#include "engine/time/GameFrame.h"
#include "foundation/net/NetSettings.h"
#include "game/BootGame.h"
#include "online/boot/Intro.h"
#include "online/gameservices/DesktopAccountFile.h"
#include "online/gameservices/GameServicesManager.h"
#include "online/menus/MainMenu.h"
#include "online/net/OwnBackend.h"
#include "race/flow/GameManager.h"
#include "support/LocalUdpResponder.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

namespace {

TemporaryDataFolder temporaryDataFolder;

// The backend's own clock, so the game's trusted time agrees with it.
constexpr std::int64_t ServerTime = 1'800'000'000;
constexpr std::int64_t NtpEpochOffset = 2208988800; // seconds from 1900 to 1970

// A server answer to the request: its transmit time as the origin, and the server's time as the transmit time.
std::optional<engine::Bytes> NtpAnswer(const engine::Bytes& request) {
    if (request.size() < 48) {
        return std::nullopt;
    }
    engine::Bytes answer(48, 0);
    answer[0] = 0 << 6 | 3 << 3 | 4; // no leap second, version 3, server
    answer[1] = 2;                   // stratum
    std::copy(request.begin() + 40, request.begin() + 48, answer.begin() + 24);
    const auto seconds = static_cast<std::uint32_t>(ServerTime + NtpEpochOffset);
    for (int i = 0; i < 4; ++i) {
        answer[40 + i] = static_cast<std::uint8_t>(seconds >> (24 - 8 * i));
    }
    return answer;
}

bool RunUntil(const std::function<bool()>& done, int maxFrames, int& frames) {
    for (frames = 0; frames < maxFrames; ++frames) {
        if (done()) {
            return true;
        }
        engine::Worker::WaitIdle();
        engine::GameFrame::Run();
    }
    return done();
}

// The boot scene has gone and the main menu is up.
bool AtMainMenu() {
    const Module::Core::GameManager* manager = Module::Core::GameManager::Self();
    return manager && manager->phase == Module::Core::Phase::MAIN_MENU &&
           Module::Online::MainMenu::Instance() != nullptr &&
           engine::SceneObject::FindObjectOfType<Module::Online::Intro>() == nullptr;
}

// A player past the tutorial with the privacy notice taken and a desktop account signed in once.
bool ReturningSignedInPlayer() {
    PlayerDB::Settings().SetPolicyConsent(PolicyConsent::Accepted);
    PlayerDB::Misc().TutorialEnd();
    PlayerDB::User().SetUsername("Mira");
    PlayerDB::Inventory().cash = 12'345;
    PlayerDB::Flush("bench");
    auto made = Module::Online::GameServicesManager::Instance().SignInAsync(true);
    int frames = 0;
    RunUntil([&made] { return made.IsCompleted(); }, 1'000, frames);
    const bool signedIn = made.IsCompleted() && made.Result() == Module::Online::SignInStatus::Success;
    Module::Online::GameServicesManager::Release();
    return signedIn;
}

// Each run of the benchmark starts on an empty data folder: the device's credentials belong to the run's backend.
void WipeDataFolder() {
    for (const auto& entry : std::filesystem::directory_iterator(temporaryDataFolder.folder)) {
        std::filesystem::remove_all(entry.path());
    }
}

void BM_BootToTheMainMenu(benchmark::State& state) {
    WipeDataFolder();
    testing_support::TempFolder accountFolder;
    ::setenv(Module::Online::DesktopAccountFile::FolderVariable, accountFolder.Path().c_str(), 1);
    testing_support::LocalUdpResponder timeServer(&NtpAnswer);
    BootGame();
    {
        online_tests::OwnBackend own(true);
        own.UseFromGame();
        auto& net = OstrelLib::Utils::NetSettings::Instance();
        net.secret = online_tests::OwnBackend::Passphrase;
        net.ntpHost = "127.0.0.1";
        net.ntpPort = timeServer.Port();
        if (!ReturningSignedInPlayer()) {
            state.SkipWithError("the desktop account could not be made on the local backend");
        }
        int frames = 0;
        for (auto _ : state) {
            if (!engine::SceneManager::LoadScene(0) || !RunUntil(&AtMainMenu, 20'000, frames)) {
                state.SkipWithError("the boot did not reach the main menu");
                break;
            }
        }
        state.counters["frames"] = frames;
        engine::WriteQueue::Shared().WaitIdle();
        ShutdownGame();
    }
    ::unsetenv(Module::Online::DesktopAccountFile::FolderVariable);
}

} // namespace

BENCHMARK(BM_BootToTheMainMenu)->Unit(benchmark::kMillisecond)->MinTime(2.0);
