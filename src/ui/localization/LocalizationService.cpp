/*
 * Answers the player data's language requests by forwarding them to Strings and Manager, with no
 * state of its own.
 */
#include "ui/localization/LocalizationService.h"

#include "ui/localization/Manager.h"
#include "ui/localization/Strings.h"

namespace Module::Localization {

void LocalizationService::Install() {
    // Install() hands out this object's address, so it is static and outlives the call.
    static LocalizationService service;
    LocalizationServices::Install(&service);
}

std::string LocalizationService::Localize(const std::string& key) {
    return Strings::Localize(key);
}

std::vector<std::string> LocalizationService::Languages() {
    const std::vector<std::string>& offered = Manager::Languages();
    // Manager::Languages() can still be empty before the first Language() call; callers then get
    // {"EN"}.
    return offered.empty() ? std::vector<std::string>{Manager::defaultLanguage} : offered;
}

} // namespace Module::Localization
