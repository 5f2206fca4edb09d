#pragma once

namespace OstrelLib::PlayerLoop {

// What the looper asks of every tick before calling it; shared by the three tick kinds so one flag serves them all.
class IPausable {
public:
    virtual ~IPausable() = default;
    virtual bool Paused() const = 0;
};

// A component ticked once per rendered frame by the player looper.
class IUpdate : public virtual IPausable {
public:
    virtual void OnUpdate() = 0;
};

// A component ticked once per physics step.
class IFixedUpdate : public virtual IPausable {
public:
    virtual void OnFixedUpdate() = 0;
};

// A component ticked once at the very end of each frame.
class ILateUpdate : public virtual IPausable {
public:
    virtual void OnLateUpdate() = 0;
};

} // namespace OstrelLib::PlayerLoop
