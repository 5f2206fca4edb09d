#pragma once

#include "data/records/IPremiumPlan.h"
#include "data/services/ServiceSlot.h"

#include <string>

// What the player data asks of the store catalogue.
class StoreServices : public ServiceSlot<StoreServices> {
public:
    virtual ~StoreServices() = default;

    // The catalogue's plan product with that id, kept alive by the store; null when there is none.
    virtual const IPremiumPlan* GetSubscription(const std::string& id) {
        (void)id;
        return nullptr;
    }
};
