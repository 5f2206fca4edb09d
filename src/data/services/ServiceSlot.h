#pragma once

#include "engine/core/StaticState.h"

// Where the player data reaches a service of a subsystem built on top of it (or of the platform) without including
// it: the service type declares virtual operations that do nothing, and the subsystem that provides them installs
// its implementation at start-up. Tests install fakes the same way.
template <typename Service> class ServiceSlot {
public:
    // The installed implementation, or the do-nothing one.
    static Service& Current() { return installed ? *installed : fallback; }
    // A subsystem provides the service (the do-nothing one is not in use).
    static bool IsInstalled() { return installed != nullptr; }
    // Installs an implementation the caller keeps alive (null restores the do-nothing one); returns the previous.
    static Service* Install(Service* service) {
        // The game's shutdown takes every installed implementation out again.
        [[maybe_unused]] static const bool resetRegistered = engine::StaticState::AddReset([] { installed = nullptr; });
        Service* previous = installed;
        installed = service;
        return previous;
    }

private:
    static inline Service fallback;
    static inline Service* installed = nullptr;
};
