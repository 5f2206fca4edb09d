#pragma once

#include "data/services/ServiceSlot.h"
#include "engine/tasks/Task.h"

#include <string>

class IPurchasable;

namespace engine {
class SceneObject;
}

namespace Module::Online {

class IOfferListener;

// What the boot and the main menu need of the store, offers and ads, declared here for them to provide. The
// do-nothing service stands for a store without ads: the ad start completes, nothing is deferred, no privacy form is
// required and there are no offer banners.
class OnlineStoreServices : public ServiceSlot<OnlineStoreServices> {
public:
    virtual ~OnlineStoreServices() = default;

    // Starts the ad service (consent, ad configuration, set-up); may throw.
    virtual engine::Task<void> InitializeAdsAsync() { co_return; }
    // Drops deferred purchases and their try-car orders once their time has passed.
    virtual void ClearDeferredPurchases() {}
    // The consent service wants a privacy-options entry.
    virtual bool PrivacyRequired() { return false; }
    // Activates the timed-offer banners among the menu's children that are not active in the hierarchy.
    virtual void ActivateOfferBanners(engine::SceneObject& menu) { (void)menu; }
    // Opens the insufficient-funds offers for the item's currency and missing amount; the listener hears the menu
    // shown and closed. Without a store nothing opens.
    virtual void OpenSpecialOffers(IOfferListener& listener, const IPurchasable& item, const std::string& location) {
        (void)listener;
        (void)item;
        (void)location;
    }
};

} // namespace Module::Online
