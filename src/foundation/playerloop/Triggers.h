#pragma once

#include "foundation/Callback.h"
#include "foundation/playerloop/PlayerLoopMono.h"

namespace OstrelLib::PlayerLoop {

// An empty component for attaching async work to an object.
class CustomMono : public engine::Component {};

// Components that raise an event on each of their ticks, for code that wants a tick without its own component.
class UpdateTrigger : public PlayerLoopMono, public IUpdate {
public:
    Callback<> onUpdate;
    void OnUpdate() override { onUpdate.Invoke(); }
};

class FixedUpdateTrigger : public PlayerLoopMono, public IFixedUpdate {
public:
    Callback<> onFixedUpdate;
    void OnFixedUpdate() override { onFixedUpdate.Invoke(); }
};

class LateUpdateTrigger : public PlayerLoopMono, public ILateUpdate {
public:
    Callback<> onLateUpdate;
    void OnLateUpdate() override { onLateUpdate.Invoke(); }
};

} // namespace OstrelLib::PlayerLoop
