/*
 * Passes avatar and country requests from the player data and the daily rewards straight to the
 * two catalogues, so those callers depend only on the service interfaces and the record types.
 */
#include "modes/extra/ProfileCatalogues.h"

#include "modes/extra/Avatars.h"
#include "modes/extra/Countries.h"

namespace Module::Core::Extra {

std::shared_ptr<const IAvatar> ProfileCatalogues::GetAvatar(std::int32_t id) {
    return Avatars::GetAvatar(id);
}

std::shared_ptr<const ICountry> ProfileCatalogues::GetCountry(const std::string& code) {
    return Countries::GetCountry(code);
}

void ProfileCatalogues::UnloadCountries() {
    Countries::UnloadStatic();
}

std::int32_t AvatarCatalogue::GetNextLockedAvatarId() {
    return Avatars::GetNextLockedAvatarId();
}

} // namespace Module::Core::Extra
