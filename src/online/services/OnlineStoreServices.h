#pragma once

#include "data/services/ServiceSlot.h"
#include "engine/tasks/Task.h"

namespace engine {
class SceneObject;
}

namespace Module::Online {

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
};

} // namespace Module::Online
