/*
 * Remembers the latest subscription status and tells one listener when it changes. Both live in
 * file-wide state that a registered reset clears.
 */
#include "store/catalogue/SubscriptionStatus.h"

#include "engine/core/StaticState.h"

namespace Module::Store {

namespace {

SubscriptionStatus last = SubscriptionStatus::Unknown;
std::function<void(SubscriptionStatus)> changed;
// The constant exists only so that its initializer registers the reset.
[[maybe_unused]] const bool resetRegistered = engine::StaticState::AddReset([] {
    last = SubscriptionStatus::Unknown;
    changed = nullptr;
});

} // namespace

void SubscriptionStatusChange::Set(SubscriptionStatus status) {
    if (status == last) {
        return;
    }
    // Stored before the call, so a listener that reads Last sees the new status, and one that sets
    // the same status again returns at once instead of recursing.
    last = status;
    if (changed) {
        changed(status);
    }
}

SubscriptionStatus SubscriptionStatusChange::Last() {
    return last;
}

void SubscriptionStatusChange::Listen(std::function<void(SubscriptionStatus)> listener) {
    // The current status is not replayed; a listener set late has to read Last itself.
    changed = std::move(listener);
}

} // namespace Module::Store
