#pragma once

#include "cars/race/Difficulty.h"
#include "cars/race/Racer.h"
#include "foundation/Callback.h"

namespace Module::Core {

// A computer-driven racer.
class RacerRival : public Racer {
public:
    Difficulty difficulty = Difficulty::Easy;
    // Raised with true when the rival's turbo starts and false when it ends; the HUD's rival display listens.
    Callback<bool> TurboStateChangedEvent;
};

} // namespace Module::Core
