#pragma once

#include <cstdint>
#include <functional>

namespace Module::Store {

enum class SubscriptionStatus : std::uint8_t { Unknown = 0, NotSubscribed = 1, Pending = 2, Verified = 3 };

// Where the premium plan's status goes: the profile's status event listens here once it exists. Until a listener is
// set a change is only remembered, so nothing that reads the status breaks.
class SubscriptionStatusChange {
public:
    static void Set(SubscriptionStatus status);
    static SubscriptionStatus Last();
    // The one listener of status changes (null removes it).
    static void Listen(std::function<void(SubscriptionStatus)> listener);
};

} // namespace Module::Store
