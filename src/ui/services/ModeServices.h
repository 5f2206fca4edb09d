#pragma once

#include "data/services/ServiceSlot.h"

#include <cstdint>

// What the UI needs of the game modes, progression and rewards, declared here for them to provide.

// The kind of goal an event race sets.
enum class EventGoalType : std::uint8_t { Position = 0, Drift = 1, Turbo = 2, HiSpeed = 3 };

// The settings assets of the collections and the profile catalogues that menus wait for before they open.
enum class ModeSettings : std::uint8_t {
    CarParts = 0,  // CollectionSet<CarPart>
    Trophies = 1,  // CollectionSet<Trophy>
    Avatars = 2,   // Avatars
    Countries = 3, // Countries
};

// The do-nothing service stands for "no collections": there is nothing to load.
class UiModeServices : public ServiceSlot<UiModeServices> {
public:
    virtual ~UiModeServices() = default;

    // The asset is loaded (its IsLoaded).
    virtual bool SettingsLoaded(ModeSettings which) {
        (void)which;
        return true;
    }
    // Loads the asset (reads its Instance).
    virtual void LoadSettings(ModeSettings which) { (void)which; }
};
