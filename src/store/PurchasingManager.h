#pragma once

#include "data/records/CarGroup.h"
#include "engine/core/StaticState.h"
#include "engine/device/Purchasing.h"
#include "engine/tasks/Task.h"
#include "foundation/resources/Resource.h"
#include "garage/services/IPurchaseListener.h"
#include "store/ReceiptCheck.h"
#include "store/catalogue/BundleProduct.h"
#include "store/catalogue/CarBundleProduct.h"
#include "store/catalogue/CarProduct.h"
#include "store/catalogue/CurrencyPacks.h"
#include "store/catalogue/FuelProduct.h"
#include "store/catalogue/PremiumAccount.h"
#include "store/catalogue/RepairProduct.h"
#include "store/catalogue/TryCarProduct.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Module::Store {

// The game's store service: the product catalogue by kind, the platform store's start-up and prices, the
// catalogue's queries, and the road of one purchase from the tap to the goods in the save. A purchase is granted
// only on a receipt that verifies, once per order, and confirmed to the store only once the save holding it is on
// disk; until then the store hands it over again.
class PurchasingManager : public OstrelLib::ResourceSingleton::Resource<PurchasingManager>,
                          public engine::IStoreListener {
public:
    static constexpr const char* assetName = "PurchasingManager";
    static constexpr const char* environment = "production";
    static constexpr std::int64_t DEFERRED_TIMEOUT = 432000;
    // A non-consumable handed over within this many milliseconds of its purchase still gets its inbox message.
    static constexpr std::int64_t HandOverMessageWindowMs = 172800;

    enum class InitStatus : std::uint8_t {
        NotInited = 0,
        Error = 1,
        Ready = 2,
        Pending = 3,
        ConnectionError = 4,
        CannotMakePayments = 5,
        Disabled = 6,
        ProductQueryError = 7,
        Timeout = 8,
        AddGoogleAccount = 9,
    };

    // The catalogue, in the editor's order.
    std::vector<std::unique_ptr<CarProduct>> cars;
    std::vector<std::unique_ptr<CarBundleProduct>> carBundles;
    std::vector<std::unique_ptr<TryCarProduct>> tryCars;
    std::vector<std::unique_ptr<RepairProduct>> repairs;
    std::vector<std::unique_ptr<FuelProduct>> fuels;
    std::int32_t cashPurchaseLimit = 0;
    std::vector<std::unique_ptr<CashProduct>> cash;
    std::vector<std::unique_ptr<CreditProduct>> credits;
    std::int32_t goldPurchaseLimit = 0;
    std::vector<std::unique_ptr<GoldProduct>> gold;
    std::vector<std::unique_ptr<BundleProduct>> bundles;
    std::vector<std::unique_ptr<PremiumAccount>> subscriptions;
    // The store's public key (PEM), under which every receipt must verify.
    std::string receiptPublicKey;
    // Seconds of unscaled time the start-up waits for the store: in the boot scene and elsewhere.
    float introStoreWaitSeconds = 10.0f;
    float storeWaitSeconds = 15.0f;

    bool isManualPurchase = false;
    bool IsPurchasing = false;
    std::string purchasingLocation;
    bool initRetried = false;

    static InitStatus initStatus() { return status; }
    static bool IsReady();
    bool IsInitialized() const;
    // Starts the store when needed (behind the cover unless in the background); true when it is ready.
    engine::Task<bool> Initialize(bool inBackground);
    static void ShowErrorMessage(const std::string& location);
    static std::string GetCurrencySymbol(const std::string& iso);

    Sku* GetSku(const std::string& id) const;
    Sku* GetProduct(const std::string& id) const;
    Sku* GetProduct(const std::string& id, SkuType type) const;
    Sku* GetProduct(FundType fund, const std::string& id) const;
    BundleProduct* GetBundleProduct(const std::string& id) const;
    PremiumAccount* GetSubscription(const std::string& id) const;
    CarProduct* GetCarProduct(std::int32_t carId, bool offer) const;
    CarBundleProduct* GetCarBundle(std::int32_t carId) const;
    std::vector<CarProduct*> GetCarOfferProducts(Cars::CarGroup group) const;
    void GetCarBundleOffers(Cars::CarGroup group, std::vector<CarBundleProduct*>& list) const;
    FuelProduct* GetNextFuelProduct(int currentCapacity) const;
    void GetOffersForNeeds(FundType type, std::vector<Sku*>& offers, std::int32_t needs, int offerCount,
                           bool special) const;
    BundleProduct* GetWelcomeBundleOffer() const;
    BundleProduct* GetBundleOffer(FundType needFundType, std::int32_t amount) const;
    static std::int32_t CalculateDiscount(const Money& normal, const Money& discounted);

    void AddListener(IPurchaseListener& listener);
    void RemoveListener(IPurchaseListener& listener);
    bool IsDeferredPurchase(const std::string& id);
    void ClearDeferredPurchases();

    // Starts a purchase of the product; during another one it starts nothing and tells the listener StoreCanceled.
    void BuyProduct(Sku& product, const std::string& location, IPurchaseListener* listener);
    static std::string GetPurchaseMessage(PurchaseStatus status);

    void OnInitialized(const std::vector<engine::StoreProduct>& products) override;
    void OnInitializeFailed(engine::StoreInitFailure reason, const std::string& message) override;
    void OnProductQueryFailed(int retryCount) override;
    void OnServiceDisconnected() override;
    engine::PurchaseProcessingResult ProcessPurchase(const engine::StorePurchase& purchase) override;
    void OnPurchaseFailed(const std::string& productId, engine::PurchaseFailureReason reason,
                          const std::optional<std::string>& description) override;
    void OnDeferredPurchase(const engine::StorePurchase& purchase) override;

    // The status of a store failure reason, with or without the store's description.
    static PurchaseStatus FailureStatus(engine::PurchaseFailureReason reason, bool described);

    bool Deserialize(const engine::Json& data) override;
    void Unload() override;

private:
    // Every product the store sells, each kind in its registration order.
    std::vector<Sku*> RegistrationOrder() const;
    void PrepareSkus();
    engine::Task<void> InitializeAsyncInternal(bool inBackground);
    engine::Task<void> WaitForStore();
    engine::Task<void> BuyProductClickAsync(Sku& sku);
    // The purchase the player started is this one (and from now on no longer waited for).
    bool TakeManual(const std::string& productId);
    void SendResult(PurchaseStatus status, Sku* sku, bool manual, std::string token = {});
    engine::Task<void> SendResultAsync(PurchaseStatus status, Sku& sku, bool manual, std::string token);
    engine::Task<PurchaseStatus> DeliverVerified(Sku& sku, bool manual);
    // Confirms the purchase to the store once the save holding it is written.
    static engine::Task<void> ConfirmOnceSaved(std::string productId, std::string token);
    void PostHandOverMessage(Sku& sku);
    void GrantGifts(const Sku& sku, bool manual);
    void TellListeners(const Sku& sku, PurchaseStatus status, bool manual);
    // The end of a delivery: the player's purchase flags cleared and the buttons unlocked, once it is the
    // player's purchase or none runs.
    void EndDelivery(bool manual);

    static inline InitStatus status = InitStatus::NotInited;
    static inline InitStatus internalStatus = InitStatus::NotInited;
    // The game's shutdown forgets the store's state, so the next boot starts it anew.
    static inline const bool statusResetRegistered = engine::StaticState::AddReset([] {
        status = InitStatus::NotInited;
        internalStatus = InitStatus::NotInited;
    });

    std::map<std::string, Sku*> skus;
    std::set<std::string> storeProducts;
    bool storeInitialized = false;
    std::vector<IPurchaseListener*> listeners;
    // The product of the purchase the player started, while its answer is awaited.
    std::string manualProductId;
};

} // namespace Module::Store
