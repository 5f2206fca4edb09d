#include "cars/modules/ControlsSource.h"

#include "foundation/input/InputManager.h"

namespace Module::Cars {

CarControls InputLayerControls::Next() {
    return InputManager::Sample();
}

} // namespace Module::Cars
