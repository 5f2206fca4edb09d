#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// How the store sells a product.
enum class StoreProductType : std::int32_t { Consumable = 0, NonConsumable = 1, Subscription = 2 };

// A product the game asks the store to sell.
struct StoreProductDefinition {
    std::string id;
    StoreProductType type = StoreProductType::Consumable;
};

// A product as the store sells it: its price in the store's currency, in minor units of `decimals` digits.
struct StoreProduct {
    std::string id;
    StoreProductType type = StoreProductType::Consumable;
    std::int64_t priceMinor = 0;
    int decimals = 2;
    std::string isoCurrencyCode;
};

// Why the store did not start. Only the first is told apart by the game.
enum class StoreInitFailure { PurchasingUnavailable = 0, NoProductsAvailable = 1, AppNotKnown = 2 };

// Why a purchase failed.
enum class PurchaseFailureReason {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7,
};

enum class StorePurchaseState { Purchased = 0, Pending = 1, Refunded = 2, Cancelled = 3 };
constexpr const char* StorePurchaseStateNames[] = {"purchased", "pending", "refunded", "cancelled"};
// The state as receipts and the sandbox's account write it.
inline const char* StorePurchaseStateName(StorePurchaseState state) {
    return StorePurchaseStateNames[static_cast<int>(state)];
}

// A purchase the store reports. The receipt is the store's signed statement of the purchase: `receipt` the text
// it signed, `signature` the Base64 of its signature. Nothing else of it is to be trusted before that checks out.
struct StorePurchase {
    std::string productId;
    std::string token;
    std::string orderId;
    StorePurchaseState state = StorePurchaseState::Purchased;
    std::int64_t purchaseTimeMs = 0;
    std::string receipt;
    std::string signature;
};

// The game's answer to a reported purchase: Complete lets the store close it at once; Pending keeps it open until
// the game confirms it, so that it is handed over again should the game stop before it has kept the goods.
enum class PurchaseProcessingResult { Complete, Pending };

// What the store tells the game, always on the main thread.
class IStoreListener {
public:
    virtual ~IStoreListener() = default;

    virtual void OnInitialized(const std::vector<StoreProduct>& products) = 0;
    virtual void OnInitializeFailed(StoreInitFailure reason, const std::string& message) = 0;
    // The product list could not be fetched; `retryCount` counts the attempts so far.
    virtual void OnProductQueryFailed(int retryCount) = 0;
    // The store's service went away while starting (no usable account).
    virtual void OnServiceDisconnected() = 0;
    // A purchase was made, or is handed over: an unfinished one from before, or an owned product being restored.
    virtual PurchaseProcessingResult ProcessPurchase(const StorePurchase& purchase) = 0;
    // `description` is the store's explanation, when it gave one.
    virtual void OnPurchaseFailed(const std::string& productId, PurchaseFailureReason reason,
                                  const std::optional<std::string>& description) = 0;
    // A purchase waits for its payment.
    virtual void OnDeferredPurchase(const StorePurchase& purchase) = 0;
};

// The platform's store: start-up with the products, purchases, their confirmation and the pending state. A desktop
// has none; the default answers every start-up with "purchasing unavailable".
class Purchasing {
public:
    virtual ~Purchasing() = default;

    // The installed store, or the unavailable one.
    static Purchasing& Current();
    // Installs a store the caller keeps alive (null restores the unavailable one); returns the previous.
    static Purchasing* Install(Purchasing* store);
    // A store other than the unavailable one is installed.
    static bool IsInstalled();

    // The name the store shows the player.
    virtual std::string StoreName() const { return "Store"; }
    // Starts the store for the products; the answer comes through the listener, which must outlive the store's use.
    virtual void Initialize(const std::vector<StoreProductDefinition>& products, IStoreListener& listener);
    virtual bool IsInitialized() const { return false; }
    // Shows the purchase sheet of the product; the outcome comes through the listener.
    virtual void InitiatePurchase(const std::string& productId);
    // The game has kept the goods of the purchase with this token: the store closes it.
    virtual void ConfirmPendingPurchase(const std::string& token) { (void)token; }
    // A purchase of the product waits for its payment.
    virtual bool IsPurchasePending(const std::string& productId) const {
        (void)productId;
        return false;
    }

private:
    IStoreListener* listener = nullptr;
};

} // namespace engine
