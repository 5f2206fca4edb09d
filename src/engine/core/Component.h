#pragma once

#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"
#include "engine/tasks/CancellationToken.h"

#include <memory>
#include <string_view>

namespace engine {

class SceneObject;
class Transform;

// A behaviour attached to a game object. Hooks run in this order over its life: OnCreate (when its object is first
// active), OnEnable, OnStart (just before its first frame), OnDisable, OnDestroy (at the end of the frame it was
// destroyed in).
class Component : public Object {
public:
    ~Component() override;

    SceneObject& GetSceneObject() const { return *owner; }
    Transform& GetTransform() const;

    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;

    // Cancelled when this component is destroyed.
    CancellationToken GetCancellationTokenOnDestroy();

    // Reads the component's fields from scene or prefab data; unknown or missing fields keep their defaults.
    virtual void Deserialize(const Json& data) { (void)data; }

    // A named message sent to its object (SceneObject::SendMessage, BroadcastMessage); true when it acted on it.
    virtual bool OnMessage(std::string_view message) {
        (void)message;
        return false;
    }

protected:
    Component() = default;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class ObjectSystem;
    friend struct ComponentHooks;

    SceneObject* owner = nullptr;
    bool enabled = true;
    bool created = false;
    bool started = false;
    bool enableCalled = false;
    bool destroyPending = false;
    std::unique_ptr<CancellationTokenSource> destroySource;
};

} // namespace engine
