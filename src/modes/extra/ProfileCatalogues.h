#pragma once

#include "data/services/AvatarServices.h"
#include "data/services/ProfileCatalogueServices.h"

namespace Module::Core::Extra {

// The player data's questions to the avatar and country catalogues.
class ProfileCatalogues : public ProfileCatalogueServices {
public:
    std::shared_ptr<const IAvatar> GetAvatar(std::int32_t id) override;
    std::shared_ptr<const ICountry> GetCountry(const std::string& code) override;
    void UnloadCountries() override;
};

// The daily rewards' question to the avatar catalogue.
class AvatarCatalogue : public AvatarServices {
public:
    std::int32_t GetNextLockedAvatarId() override;
};

} // namespace Module::Core::Extra
