#pragma once

#include "cars/modules/SubModule.h"
#include "cars/race/Difficulty.h"
#include "engine/core/Object.h"

namespace Module::Cars {

// The computer driver of a rival car.
class AI : public SubModule {
public:
    Core::Difficulty difficulty = Core::Difficulty::Easy;
    // The player's car, once it exists.
    engine::Ref<CarController> playerCarCtrl;
    bool isTutorial = false;

    // The rival set-up.
    virtual void Init(CarController* owner, Core::Difficulty value);
    virtual void SetDifficulty(Core::Difficulty value) { difficulty = value; }
};

} // namespace Module::Cars
