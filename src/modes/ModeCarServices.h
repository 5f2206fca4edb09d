#pragma once

#include "cars/services/CarModeServices.h"

namespace Module::Core {

// The catalogue cars' questions about their versus series, answered by the versus mode.
class ModeCarServices : public CarModeServices {
public:
    std::vector<std::int32_t> VSGameCarIds() override;
    int GetVSGameIndex(std::int32_t carId) override;
    bool IsVSGameCompleted(std::int32_t carId) override;
};

} // namespace Module::Core
