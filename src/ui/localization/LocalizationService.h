#pragma once

#include "data/services/LocalizationServices.h"

#include <string>
#include <vector>

namespace Module::Localization {

// The player data's language services answered by the localization manager: texts from the current table and
// the languages the manager offers.
class LocalizationService : public LocalizationServices {
public:
    // Makes the manager the player data's language service.
    static void Install();

    std::string Localize(const std::string& key) override;
    std::vector<std::string> Languages() override;
};

} // namespace Module::Localization
