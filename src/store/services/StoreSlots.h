#pragma once

#include "cars/services/CarStoreServices.h"
#include "data/services/StoreServices.h"
#include "garage/services/GarageStoreServices.h"
#include "modes/services/ModesStoreServices.h"
#include "online/services/OnlineStoreServices.h"
#include "race/services/RaceStoreServices.h"
#include "ui/services/StoreServices.h"

namespace Module::Store {

// The player data's view of the catalogue.
class StoreDataSlot : public ::StoreServices {
public:
    const IPremiumPlan* GetSubscription(const std::string& id) override;
    Sku* GetSku(const std::string& id) override;
    std::int64_t GoldPurchaseLimit() override;
    std::int64_t CashPurchaseLimit() override;
    void SendDeferredPurchaseMessage(const Sku& product) override;
};

// The catalogue cars' view of the car products.
class StoreCarSlot : public CarStoreServices {
public:
    bool IsCarProductPurchased(std::int32_t carId, bool offer) override;
    bool IsCarBundlePurchased(std::int32_t carId) override;
};

// The race core's view: premium rivals and the car offers.
class StoreRaceSlot : public Core::RaceStoreServices {
public:
    bool CanBePremium() override;
    std::vector<Sku*> GetCarOfferProducts(Cars::CarGroup group) override;
    std::vector<Sku*> GetCarBundleOffers(Cars::CarGroup group) override;
    void MakeOffer(Sku& product) override;
};

// The UI's view of the store service.
class StoreUiSlot : public UiStoreServices {
public:
    bool IsPurchasing() override;
    bool StoreSettingsLoaded() override;
    void LoadStoreSettings() override;
    bool StoreReady() override;
    engine::Task<bool> InitializeStore(bool inBackground) override;
    void ShowStoreErrorMessage(const std::string& location) override;
};

// The game modes' view: the welcome bundle.
class StoreModesSlot : public Core::ModesStoreServices {
public:
    Sku* GetWelcomeBundleOffer() override;
};

// The garage menus' view: buying and the products they sell.
class StoreGarageSlot : public Garage::GarageStoreServices {
public:
    void BuyProduct(Sku& product, const std::string& location, IPurchaseListener& listener) override;
    void RemovePurchaseListener(IPurchaseListener& listener) override;
    bool StoreReady() override;
    Sku* GetNextFuelProduct(int currentCapacity) override;
    Sku* GetCarProduct(int carId, bool offer) override;
};

// The boot's view: the deferred purchases whose time has passed.
class StoreOnlineSlot : public Online::OnlineStoreServices {
public:
    void ClearDeferredPurchases() override;
};

} // namespace Module::Store
