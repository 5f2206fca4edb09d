/*
 * Gates the enabling of a module on its initialisation and keeps a repeated Initialize from
 * clearing one already bound to a live car.
 */
#include "cars/modules/SubModule.h"

#include "cars/controller/CarController.h"

namespace Module::Cars {

void SubModule::SetEnabled(bool enable) {
    if (enable && !inited) {
        return;
    }
    enabled = enable;
}

void SubModule::Initialize(CarController* owner) {
    if (inited && car) {
        return;
    }
    Clear();
    car = owner;
    inited = true;
}

} // namespace Module::Cars
