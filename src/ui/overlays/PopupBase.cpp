/*
 * Counts the enabled overlays of the whole program; the count stops at zero, so a disable that
 * comes after a static reset cannot turn it negative.
 */
#include "ui/overlays/PopupBase.h"

#include "engine/core/StaticState.h"

namespace Module::UI {

namespace {

int& EnabledOverlays() {
    static int count = 0;
    [[maybe_unused]] static const bool resetRegistered = engine::StaticState::AddReset([] { count = 0; });
    return count;
}

} // namespace

bool PopupBase::Active() {
    return EnabledOverlays() > 0;
}

void PopupBase::OnEnable() {
    ++EnabledOverlays();
}

void PopupBase::OnDisable() {
    if (EnabledOverlays() > 0) {
        --EnabledOverlays();
    }
}

} // namespace Module::UI
