/*
 * Times the store against a sandbox: its whole start-up, and the main thread's share of delivering
 * one purchase. A session boots the game, installs silent feedback, a connectivity check that
 * always answers yes and the sandbox, then loads the player; its Start must succeed before a
 * purchase is processed. The delivery loop signs a new receipt for each order outside the timing
 * and flushes the save before the next one.
 */
#include "TemporaryDataFolder.h"
#include "data/PlayerDB.h"
#include "engine/core/Json.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Ed25519.h"
#include "engine/device/StoreSandbox.h"
#include "engine/resources/Content.h"
#include "engine/time/GameFrame.h"
#include "foundation/services/ConnectivityCheck.h"
#include "game/BootGame.h"
#include "store/PurchaseFeedback.h"
#include "store/PurchasingManager.h"

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <memory>

namespace {

TemporaryDataFolder temporaryDataFolder;

// Nothing shown: the benchmark measures the store, not the UI.
class SilentFeedback : public Module::Store::PurchaseFeedback {
public:
    // Neither this task nor the toast suspends in its body, so store code that awaits them is not
    // held up by the UI.
    engine::Task<void> ShowCover(const std::string&, float) override { co_return; }
    void HideCover() override {}
    engine::Task<void> Toast(const std::string&, float) override { co_return; }
    void LockButtons(bool) override {}
};

std::string ContentText(const char* file) {
    return engine::Content::ReadText(engine::Content::Root() / file).value_or("");
}

// The booted game with the sandbox of the content.
struct StoreSession {
    StoreSession() {
        BootGame();
        Module::Store::PurchaseFeedback::Install(&feedback);
        OstrelLib::Utils::ConnectivityCheck::Install([](bool, bool, bool) -> engine::Task<bool> { co_return true; });
        sandbox = engine::StoreSandbox::FromContent();
        engine::Purchasing::Install(sandbox.get());
        PlayerDB::Load("BenchStore");
    }
    // Members are destroyed after this body, so the feedback and the sandbox, both installed by
    // pointer, still exist while the game shuts down.
    ~StoreSession() {
        PlayerDB::Flush("BenchStore");
        ShutdownGame();
    }
    bool Start() {
        auto started = Module::Store::PurchasingManager::Instance().Initialize(true);
        // Frames are run by hand to drive the task. A task completed at once needs none; one still
        // open after 600 frames counts as a failure, and its result is not read.
        for (int frame = 0; frame < 600 && !started.IsCompleted(); ++frame) {
            engine::GameFrame::Run();
        }
        return started.IsCompleted() && started.Result();
    }

    SilentFeedback feedback;
    std::unique_ptr<engine::StoreSandbox> sandbox;
};

// Boot, catalogue and the sandbox's answer with every product's price.
void BM_StoreStartUpWithTheWholeCatalogue(benchmark::State& state) {
    for (auto _ : state) {
        // The session ends inside the iteration, so its flush and the game's shutdown are timed
        // too.
        StoreSession session;
        if (!session.Start()) {
            state.SkipWithError("the store did not start");
            return;
        }
    }
}
BENCHMARK(BM_StoreStartUpWithTheWholeCatalogue)->Unit(benchmark::kMillisecond);

// One cash pack handed over: the receipt check, the grant, the booking and the save's serialisation, up to the write
// that a worker thread does.
void BM_DeliveryMainThreadWork(benchmark::State& state) {
    StoreSession session;
    if (!session.Start()) {
        state.SkipWithError("the store did not start");
        return;
    }
    const std::string key = ContentText(engine::StoreSandbox::KeyFile);
    int order = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The order number makes token and order id new each time, token-0 with BENCH.0, then
        // token-1 with BENCH.1, so no purchase repeats an earlier one.
        engine::StorePurchase purchase{"cash_10k",
                                       fmt::format("token-{}", order),
                                       fmt::format("BENCH.{}", order),
                                       engine::StorePurchaseState::Purchased,
                                       1'900'000'000'000,
                                       "",
                                       ""};
        ++order;
        purchase.receipt = engine::Json{
            {"orderId", purchase.orderId},
            {"productId", purchase.productId},
            {"purchaseToken", purchase.token},
            {"purchaseTime", purchase.purchaseTimeMs},
            {"purchaseState",
             "purchased"}}.dump();
        // The signature covers the exact bytes of the receipt, so the text is dumped once, kept
        // and then signed; a receipt changed after this would no longer match it.
        purchase.signature =
            engine::Base64::Encode(engine::Ed25519::Sign(key, engine::ToBytes(purchase.receipt)).value());
        state.ResumeTiming();
        Module::Store::PurchasingManager::Instance().ProcessPurchase(purchase);
        state.PauseTiming();
        PlayerDB::Flush("BenchStore");
        engine::GameFrame::Run(2);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeliveryMainThreadWork)->Unit(benchmark::kMicrosecond);

} // namespace
