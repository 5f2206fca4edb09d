#pragma once

#include "data/records/AdPlacement.h"
#include "data/services/ServiceSlot.h"

#include <cstdint>

// The server's frequency rules of one placement and ad kind: the minimum gap between views, the views allowed
// before the lock and the lock's length from the last view (seconds; 0 = no such rule).
struct AdCredents {
    std::int64_t freq = 0;
    std::int32_t num = 0;
    std::int64_t reset = 0;
};

// What the player data asks of the ads service. The do-nothing service stands for "no ads service": it shows no
// ads and has no rules.
class AdServices : public ServiceSlot<AdServices> {
public:
    virtual ~AdServices() = default;

    virtual bool Exists() { return false; }
    virtual AdCredents GetAdCredents(AdPlacement placement, AdType type) {
        (void)placement;
        (void)type;
        return {};
    }
    // The configuration marks the placement active and has rules of that kind.
    virtual bool IsActive(AdPlacement placement, AdType type) {
        (void)placement;
        (void)type;
        return false;
    }
    // The player switched ads off.
    virtual bool IsNoAds() { return false; }
    // Races the player must have played before interstitials are shown.
    virtual std::int32_t InterstitialGameLimit() { return 0; }
};
