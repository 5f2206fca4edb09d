#pragma once

#include "data/services/ServiceSlot.h"

namespace Module::Core {

// What the racers ask of the store. The store installs its implementation; without one no rival is premium.
class RaceStoreServices : public ServiceSlot<RaceStoreServices> {
public:
    virtual ~RaceStoreServices() = default;

    // Whether a generated versus rival shows the premium mark.
    virtual bool CanBePremium() { return false; }
};

} // namespace Module::Core
