#pragma once

#include "data/services/ServiceSlot.h"

#include <string>

// What the player data asks of the localization tables.
class LocalizationServices : public ServiceSlot<LocalizationServices> {
public:
    virtual ~LocalizationServices() = default;

    // The text of a localization key in the player's language; the key itself until the tables are installed.
    virtual std::string Localize(const std::string& key) { return key; }
};
