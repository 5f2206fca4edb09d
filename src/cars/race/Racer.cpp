/*
 * Reports a racer's part condition and intro state, with fallbacks for an absent entry or car.
 */
#include "cars/race/Racer.h"

#include "cars/controller/CarController.h"

namespace Module::Core {

float Racer::GetCondition(Cars::BodyPart part) const {
    const auto index = static_cast<std::size_t>(part);
    return index < condition.size() ? condition[index] : 0.0f;
}

bool Racer::IsIntroComplete() const {
    const Cars::CarController* car = controller.Get();
    // The null test comes first, so a racer without a car counts as past its intro.
    return !car || car->introComplete;
}

} // namespace Module::Core
