#pragma once

#include "data/services/TrophyServices.h"

namespace Module::Core {

// The trophy slots of the trophy set, for the save-data migration.
class ModeTrophyServices : public TrophyServices {
public:
    std::optional<TrophyInfo> GetTrophy(TrophySlot slot) override;
};

} // namespace Module::Core
