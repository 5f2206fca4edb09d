#pragma once

#include "engine/core/JsonFwd.h"
#include "engine/device/Purchasing.h"
#include "engine/device/StoreSandboxAccount.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The store of a desktop: a sandbox without money that behaves as a phone's store does. It sells the products of
// content/device/StoreSandbox.json at their prices in one currency, shows a purchase sheet (product, price, Buy, Pay
// later, Decline card, Cancel) in the device overlay, keeps the player's orders in its account file, signs every
// receipt with its key, and hands over at start-up what the game has not confirmed and the non-consumables the account
// owns. Its answers come on later frames; tests answer the sheet, script failures and delays, and edit the account as
// the command line does between runs.
class StoreSandbox : public Purchasing {
public:
    enum class SheetAnswer { Buy, PayLater, DeclineCard, Cancel };

    static constexpr const char* AccountFile = "store-sandbox/account.json";
    static constexpr const char* ContentFile = "device/StoreSandbox.json";
    static constexpr const char* KeyFile = "device/store-sandbox-key.pem";

    // `catalogue` as in StoreSandbox.json; `currency` an ISO code its prices have.
    StoreSandbox(std::filesystem::path accountFile, std::string privateKeyPem, const Json& catalogue,
                 std::string currency);
    ~StoreSandbox() override;

    // The sandbox of content/ with its account in the user data folder; the currency is the catalogue's
    // "currency" setting, else the one of the device culture's region, else US dollars. Empty (logged) when the
    // catalogue or the key is missing.
    static std::unique_ptr<StoreSandbox> FromContent();
    // The currency of a locale's region ("de_DE" -> the catalogue's "regions" entry for "DE"); "USD" when none.
    static std::string CurrencyOfRegion(const Json& catalogue, const std::string& localeName);

    std::string StoreName() const override { return "Store sandbox"; }
    void Initialize(const std::vector<StoreProductDefinition>& products, IStoreListener& listener) override;
    bool IsInitialized() const override { return initialized; }
    void InitiatePurchase(const std::string& productId) override;
    void ConfirmPendingPurchase(const std::string& token) override;
    bool IsPurchasePending(const std::string& productId) const override;

    // The sheet: open while a purchase waits for the player's answer.
    bool SheetOpen() const { return sheetProduct.has_value(); }
    const std::optional<StoreProduct>& SheetProduct() const { return sheetProduct; }
    // The sheet's price text, e.g. "0.99 USD".
    std::string SheetPriceText() const;
    // Answers the open sheet; nothing when none is open.
    void Answer(SheetAnswer answer);
    // Answers the next sheet as soon as it opens.
    void QueueAnswer(SheetAnswer answer) { queuedAnswers.push_back(answer); }

    // Scripted failures and delays.
    void FailNextPurchase(PurchaseFailureReason reason, bool described);
    // Every start-up fails for the reason, as a device without payments does.
    void FailStartup(StoreInitFailure reason) { startupFailure = reason; }
    void DisconnectAtStartup() { disconnectAtStartup = true; }
    // The product list fails this many times before it is fetched (three or more: the game gives up).
    void FailProductQuery(int times) { productQueryFailures = times; }
    // Seconds (unscaled) before each answer; 0 means the next frame.
    void SetDelay(float seconds) { delaySeconds = seconds; }
    void SetClock(std::function<std::int64_t()> unixMs) { clockMs = std::move(unixMs); }

    // Account edits, as made between runs; an open store hands the changed order over at once. False for an
    // unknown order, one in another state, or a failed write.
    bool Pay(const std::string& orderId);
    bool Decline(const std::string& orderId);
    bool Refund(const std::string& orderId);
    StoreSandboxAccount& Account() { return account; }

private:
    std::optional<StoreProduct> Product(const std::string& productId) const;
    // Runs `action` after the delay, unless the sandbox is gone by then.
    void Later(std::function<void()> action);
    void Start();
    void HandOverOpenOrders();
    void HandOver(const SandboxOrder& order);
    StorePurchase Receipted(const SandboxOrder& order) const;
    void Resolve(SheetAnswer answer);
    void OpenSheet(const StoreProduct& product);
    void Fail(const std::string& productId, PurchaseFailureReason reason, const std::string& description,
              bool described = true);
    bool ChangeState(const std::string& orderId, StorePurchaseState from, StorePurchaseState to);

    StoreSandboxAccount account;
    std::string privateKeyPem;
    std::string currency;
    // Product id -> price in minor units of the currency.
    std::map<std::string, std::int64_t> prices;
    int decimals = 2;
    std::vector<StoreProductDefinition> definitions;
    IStoreListener* listener = nullptr;
    bool initialized = false;
    std::optional<StoreProduct> sheetProduct;
    std::deque<SheetAnswer> queuedAnswers;
    std::optional<std::pair<PurchaseFailureReason, bool>> nextFailure;
    std::optional<StoreInitFailure> startupFailure;
    bool disconnectAtStartup = false;
    int productQueryFailures = 0;
    float delaySeconds = 0.0f;
    std::function<std::int64_t()> clockMs;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace engine
