#pragma once

#include "data/services/ProgressionServices.h"

namespace Module::Core {

// The player data's questions to the game modes, answered by the mode database and the collection sets.
class ModeProgressionServices : public ProgressionServices {
public:
    void ResetModeCache() override;
    // Also forgets the completions both sets saw.
    void ResetCarPartCache() override;
    // The career mode's seasons.
    int GetCareerSeasonsNum() override;
    const ICareerSeason* GetCareerSeason(int seasonInd) override;
    std::vector<Cars::CarGroup> GetSeasonCarGroups(int seasonInd) override;
    // The events mode's rotation.
    const IEventLayout* GetActiveEventLayout(bool& isNew) override;
};

} // namespace Module::Core
