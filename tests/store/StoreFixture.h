/*
 * Gives the store tests a booted game, a sandbox store and recorders for what the player and the
 * listener are told. Boot installs the recorder and the sandbox as the live services and then
 * loads the player data; Shutdown flushes the save before taking the game down. Each Boot creates
 * a new sandbox, so delays or failures set on the old one do not outlast a Restart, while the save
 * and the account file do.
 */
#pragma once

#include "data/DataServices.h"
#include "data/PlayerDB.h"
#include "engine/core/Json.h"
#include "engine/core/StaticState.h"
#include "engine/device/StoreSandbox.h"
#include "engine/resources/Content.h"
#include "engine/storage/DataFolder.h"
#include "foundation/services/ConnectivityCheck.h"
#include "foundation/time/UTCTime.h"
#include "game/BootGame.h"
#include "garage/services/IPurchaseListener.h"
#include "store/PurchaseFeedback.h"
#include "store/PurchasingManager.h"
#include "support/EngineTest.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace store_tests {

// What the player would have seen, in order.
class RecordingFeedback : public Module::Store::PurchaseFeedback {
public:
    std::vector<std::string> seen;
    // The last value passed to LockButtons, not a history.
    bool locked = false;

    engine::Task<void> ShowCover(const std::string& key, float) override {
        seen.push_back("cover " + key);
        co_return;
    }
    // Leaves no entry, so seen.back() still names the last message once a cover is gone.
    void HideCover() override {}
    engine::Task<void> Toast(const std::string& message, float seconds) override {
        // The cast drops the fraction: a toast of 2.5 seconds is recorded as 2.
        seen.push_back("toast " + message + " " + std::to_string(static_cast<int>(seconds)));
        co_return;
    }
    void LockButtons(bool value) override { locked = value; }
    void ShowErrorDialog(const std::string& report) override { seen.push_back("error dialog " + report); }
    void ShowStoreUnavailable(const std::string& key) override { seen.push_back("unavailable " + key); }
    void ShowConnectionLost() override { seen.push_back("connection lost"); }
    engine::Task<void> ShowConnectionLostAsync() override {
        seen.push_back("connection lost");
        co_return;
    }
};

// Keeps the completions in the order they arrive, so a listener called twice shows up as two
// entries.
class RecordingListener : public Module::Store::IPurchaseListener {
public:
    std::vector<std::pair<std::string, Module::Store::PurchaseStatus>> heard;
    void OnPurchaseComplete(const std::string& productId, Module::Store::PurchaseStatus status) override {
        heard.emplace_back(productId, status);
    }
};

// The booted game over an empty data folder at a fixed time, with the content's catalogue and the sandbox store
// (its account in the data folder) answering on the next frames.
class StoreTest : public testing_support::EngineTest {
protected:
    static constexpr std::int64_t Now = 1'900'000'000;
    using Status = Module::Store::PurchaseStatus;
    using Answer = engine::StoreSandbox::SheetAnswer;

    // Does not call the base SetUp; the game comes up through Boot. The folder is emptied before
    // that, so PlayerDB::Load finds no save from an earlier test.
    void SetUp() override {
        for (const auto& entry : std::filesystem::directory_iterator(engine::DataFolder::Shared().Path())) {
            std::filesystem::remove_all(entry.path());
        }
        Boot();
    }
    void TearDown() override { Shutdown(); }

    void Boot() {
        BootGame();
        UTCTime::SetTime(Now);
        // No network in the tests: the online check answers at once.
        OstrelLib::Utils::ConnectivityCheck::Install([](bool, bool, bool) -> engine::Task<bool> { co_return true; });
        Module::Store::PurchaseFeedback::Install(&feedback);
        sandbox = engine::StoreSandbox::FromContent();
        // The sandbox runs on the game's clock, so a test that moves UTCTime moves the store's
        // time with it.
        sandbox->SetClock([] { return UTCTime::TimeMS(); });
        engine::Purchasing::Install(sandbox.get());
        PlayerDB::Load("StoreTest");
    }
    void Shutdown() {
        PlayerDB::Flush("StoreTest");
        ShutdownGame();
        // Purchasing was given only the raw pointer, so the sandbox has to outlive ShutdownGame.
        sandbox.reset();
    }
    // The next run of the game over the same data folder.
    void Restart() {
        Shutdown();
        Boot();
    }
    // The sandbox of the content, selling in another currency.
    void UseCurrency(const std::string& currency) {
        const engine::Json catalogue =
            engine::ParseJson(
                engine::Content::ReadText(engine::Content::Root() / engine::StoreSandbox::ContentFile).value())
                .value();
        sandbox = std::make_unique<engine::StoreSandbox>(
            engine::DataFolder::Shared().Path() / engine::StoreSandbox::AccountFile,
            engine::Content::ReadText(engine::Content::Root() / engine::StoreSandbox::KeyFile).value(), catalogue,
            currency);
        sandbox->SetClock([] { return UTCTime::TimeMS(); });
        engine::Purchasing::Install(sandbox.get());
    }
    Module::Store::PurchasingManager& Store() { return Module::Store::PurchasingManager::Instance(); }
    void StartStore() {
        auto started = Store().Initialize(true);
        RunUntilDone([&started] { return started.IsCompleted(); });
        RunUntilSettled();
    }
    // Frames until every delivery has written its save.
    void RunUntilSettled() {
        // The first frames let the sandbox answer and the grant ask for its save; the last ones
        // let code that awaited the write go on, for instance to confirm the order.
        RunFrames(5);
        auto written = PlayerDB::WhenWritten();
        RunUntilDone([&written] { return written.IsCompleted(); });
        RunFrames(5);
    }
    void Buy(const std::string& productId, Answer answer) {
        // Queued before the purchase so that the sheet finds its answer; without one it would stay
        // open.
        sandbox->QueueAnswer(answer);
        Store().BuyProduct(*Store().GetSku(productId), "shop_screen", &listener);
        RunUntilSettled();
    }
    // Reloads the account from disk and returns the first order of the product, or nullptr if it
    // has none. Copy what you need from the result: the next call reloads the list it points into.
    const engine::SandboxOrder* Order(const std::string& productId) {
        sandbox->Account().Load();
        for (const engine::SandboxOrder& order : sandbox->Account().Orders()) {
            if (order.productId == productId) {
                return &order;
            }
        }
        return nullptr;
    }

    RecordingFeedback feedback;
    RecordingListener listener;
    std::unique_ptr<engine::StoreSandbox> sandbox;
};

} // namespace store_tests
