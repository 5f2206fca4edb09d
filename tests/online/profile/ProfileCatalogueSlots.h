#pragma once

#include "data/services/AvatarServices.h"
#include "data/services/ProfileCatalogueServices.h"
#include "modes/extra/ProfileCatalogues.h"
#include "support/ScopedService.h"

namespace online_tests {

// The game's avatar and country catalogues behind the profile record, as the modes install them.
struct ProfileCatalogueSlots {
    Module::Core::Extra::ProfileCatalogues catalogues;
    Module::Core::Extra::AvatarCatalogue avatars;
    testing_support::ScopedService<ProfileCatalogueServices> catalogueSlot{catalogues};
    testing_support::ScopedService<AvatarServices> avatarSlot{avatars};
};

} // namespace online_tests
