#pragma once

#include "foundation/Callback.h"
#include "foundation/events/StaticEvent.h"

#include <cstdint>

// Where the premium plan's purchase stands with the store.
enum class SubscriptionStatus : std::uint8_t { Initialized = 0, NotSubscribed = 1, Pending = 2, Verified = 3 };

// The plan's status in this run (not saved) and its change event, which the store raises and the profile screens
// follow.
class SubscriptionState {
public:
    static SubscriptionStatus Status();
    // A new status raises OnSubscriptionStatusChange; the same one changes nothing.
    static void SetStatus(SubscriptionStatus status);

    static inline StaticEvent<Callback<SubscriptionStatus>> OnSubscriptionStatusChange;
};
