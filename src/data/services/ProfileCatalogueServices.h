#pragma once

#include "data/records/IAvatar.h"
#include "data/records/ICountry.h"
#include "data/services/ServiceSlot.h"

#include <cstdint>
#include <memory>
#include <string>

// What the profile asks of the avatar and country catalogues. The answers are shared, so a profile's cached avatar
// or country outlives a catalogue that is unloaded after the lookup.
class ProfileCatalogueServices : public ServiceSlot<ProfileCatalogueServices> {
public:
    virtual ~ProfileCatalogueServices() = default;

    // The catalogue avatar of an id (0: the first one); null when there is none.
    virtual std::shared_ptr<const IAvatar> GetAvatar(std::int32_t id) {
        (void)id;
        return nullptr;
    }
    // The catalogue country of a code; null when there is none.
    virtual std::shared_ptr<const ICountry> GetCountry(const std::string& code) {
        (void)code;
        return nullptr;
    }
    // Releases the country catalogue's loaded data.
    virtual void UnloadCountries() {}
};
