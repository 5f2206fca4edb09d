#pragma once

#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"

namespace Module::Cars {

class CarController;

// The base of a car's plain-object modules. The car controller owns them, initialises and enables them at its
// set-ups and is the only one to tick them, in a fixed order.
class SubModule {
public:
    virtual ~SubModule() = default;

    // True once Initialize has run for a car.
    bool Inited() const { return inited; }
    void SetInited(bool value) { inited = value; }
    bool Enabled() const { return enabled; }

    // Enabling is ignored until the module is initialised; disabling always works.
    virtual void SetEnabled(bool enable);
    // Binds the module to its car (clearing it first), unless it is bound to a live car already.
    virtual void Initialize(CarController* owner);
    // Once per frame.
    virtual void Update(float deltaTime) { (void)deltaTime; }
    // Once per physics step.
    virtual void FixedUpdate(float deltaTime) { (void)deltaTime; }
    virtual void Clear() {}
    // The module's values from the car asset; missing fields keep their defaults.
    virtual void Deserialize(const engine::Json& data) { (void)data; }

protected:
    void SetEnabledFlag(bool value) { enabled = value; }

    // The owning car; null until initialised, and once the car is destroyed.
    engine::Ref<CarController> car;

private:
    bool inited = false;
    bool enabled = false;
};

} // namespace Module::Cars
