#pragma once

#include "data/services/ProgressionServices.h"

namespace Module::Core {

// The player data's questions to the game modes, answered by the mode database.
class ModeProgressionServices : public ProgressionServices {
public:
    void ResetModeCache() override;
};

} // namespace Module::Core
