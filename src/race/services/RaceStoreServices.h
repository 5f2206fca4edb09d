#pragma once

#include "data/records/CarGroup.h"
#include "data/services/ServiceSlot.h"

#include <vector>

class Sku;

namespace Module::Core {

// What the race core asks of the store and the ads beyond what the UI asks of them. The store installs its
// implementation; without one no rival is premium, no offer screen is open and the store has no products to offer.
class RaceStoreServices : public ServiceSlot<RaceStoreServices> {
public:
    virtual ~RaceStoreServices() = default;

    // Whether a generated versus rival shows the premium mark.
    virtual bool CanBePremium() { return false; }

    // The special offers menu, the rewarded-video offer popup or the rewarded-interstitial popup is open.
    virtual bool SpecialOfferScreenOpen() { return false; }

    // PurchasingManager.GetCarOfferProducts: the group's offer-flagged premium car products the player may be
    // offered, kept alive by the store.
    virtual std::vector<Sku*> GetCarOfferProducts(Cars::CarGroup group) {
        (void)group;
        return {};
    }
    // PurchasingManager.GetCarBundleOffers: the group's car bundles that may be offered.
    virtual std::vector<Sku*> GetCarBundleOffers(Cars::CarGroup group) {
        (void)group;
        return {};
    }
    // Sku.MakeOffer: a timed offer of the product, unless it was bought or offered its allowed number of times.
    virtual void MakeOffer(Sku& product);
};

} // namespace Module::Core
