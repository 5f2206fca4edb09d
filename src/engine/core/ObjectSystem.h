#pragma once

namespace engine {

class Component;
class SceneObject;

// Runs the component hooks as objects and components change state, the start hooks before a component's first
// frame, and the destruction deferred to the end of the frame.
class ObjectSystem {
public:
    static void RefreshComponent(Component& component);
    static void RefreshTree(SceneObject& root);
    static void QueueDestroy(SceneObject& object);
    static void QueueDestroy(Component& component);
    static void DestroyNow(SceneObject& object);
    static void DestroyNow(Component& component);
    static void RunPendingStarts();
    static void FlushDestroyed();

    // While suspended, new components get no hooks; ResumeLifecycle runs them for a whole built tree at once.
    static void SuspendLifecycle();
    static void ResumeLifecycle();
    static bool LifecycleSuspended();

private:
    friend class Engine;
    static void Install();
    static void Reset();
};

} // namespace engine
