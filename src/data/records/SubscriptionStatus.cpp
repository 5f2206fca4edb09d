/*
 * Holds the plan's status for the whole run; a static-state reset puts it back without raising the
 * event.
 */
#include "data/records/SubscriptionStatus.h"

#include "engine/core/StaticState.h"

namespace {

SubscriptionStatus status = SubscriptionStatus::Initialized;
[[maybe_unused]] const bool statusResetRegistered =
    engine::StaticState::AddReset([] { status = SubscriptionStatus::Initialized; });

} // namespace

SubscriptionStatus SubscriptionState::Status() {
    return status;
}

void SubscriptionState::SetStatus(SubscriptionStatus value) {
    if (value == status) {
        return;
    }
    // Stored before the event, so a handler that calls Status() reads the new value.
    status = value;
    OnSubscriptionStatusChange(value);
}
