/*
 * Answers a car's questions about its racer, with fallbacks for an absent car or condition entry,
 * and withdraws a destroyed racer from the shared player pointer.
 */
#include "cars/race/CarRacer.h"

#include "cars/controller/CarController.h"

namespace Module::Core {

CarRacer::~CarRacer() {
    // A newer racer may already be registered, and its pointer must survive this one's
    // destruction.
    if (player == this) {
        player = nullptr;
    }
}

float CarRacer::GetCondition(Cars::BodyPart part) const {
    const auto index = static_cast<std::size_t>(part);
    return index < conditions.size() ? conditions[index] : 0.0f;
}

bool CarRacer::IsIntroComplete() const {
    const Cars::CarController* car = controller.Get();
    return !car || car->introComplete;
}

void CarRacer::JokerPathStateChanged(JokerState state) {
    // Complete without a preceding Enter, or sent twice, changes nothing.
    if (state == JokerState::Complete && jokerState == JokerState::Enter) {
        jokerState = JokerState::Complete;
    }
}

void CarRacer::Damage(bool front, float amount) {
    (void)front;
    (void)amount;
}

} // namespace Module::Core
