#include "cars/modules/AI.h"

namespace Module::Cars {

void AI::Init(CarController* owner, Core::Difficulty value) {
    Initialize(owner);
    difficulty = value;
}

} // namespace Module::Cars
