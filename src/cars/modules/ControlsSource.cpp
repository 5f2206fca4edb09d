/*
 * Passes both questions on to the static input manager, so the object keeps no state itself.
 */
#include "cars/modules/ControlsSource.h"

#include "foundation/input/InputManager.h"

namespace Module::Cars {

CarControls InputLayerControls::Next() {
    return InputManager::Sample();
}

bool InputLayerControls::RevGasHeld(const CarControls& sampled) const {
    (void)sampled;
    return InputManager::RevStartPressed();
}

} // namespace Module::Cars
