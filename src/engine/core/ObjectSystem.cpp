/*
 * Drives components through their create, enable, start, disable and destroy hooks and frees
 * destroyed objects. Refreshing compares what a component should be with the flags of the hooks it
 * has already had, and runs what is missing. Starts and queued destructions wait in one shared
 * state until the frame stages subscribed in Install run them, while DestroyNow acts at once.
 */
#include "engine/core/ObjectSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/time/FrameLoop.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

namespace {

// The queues hold Refs, so an entry whose object is destroyed before its turn reads as null and is
// skipped.
struct SystemState {
    std::vector<Ref<Component>> pendingStarts;
    std::vector<Ref<SceneObject>> pendingObjects;
    std::vector<Ref<Component>> pendingComponents;
    int suspended = 0;
};

SystemState state;

// A failing hook is reported and the rest of the frame goes on.
void RunHook(Component& component, void (Component::*hook)(), const char* hookName) {
    // Callers set their flag before the hook runs, so a hook that throws counts as done and is not
    // tried again.
    try {
        (component.*hook)();
    } catch (const std::exception& error) {
        Log::Error("{} of a component on '{}' failed: {}", hookName, component.GetSceneObject().Name(), error.what());
    } catch (...) {
        Log::Error("{} of a component on '{}' failed", hookName, component.GetSceneObject().Name());
    }
}

void ForEachInTree(SceneObject& root, const std::function<void(SceneObject&)>& visit) {
    visit(root);
    // Copy: hooks may re-parent children.
    const auto children = root.GetTransform().Children();
    for (Transform* child : children) {
        ForEachInTree(child->GetSceneObject(), visit);
    }
}

void CancelSource(std::unique_ptr<CancellationTokenSource>& source) {
    if (source) {
        source->Cancel();
    }
}

} // namespace

struct ComponentHooks {
    static void Create(Component& c) { RunHook(c, &Component::OnCreate, "OnCreate"); }
    static void Enable(Component& c) { RunHook(c, &Component::OnEnable, "OnEnable"); }
    static void Start(Component& c) { RunHook(c, &Component::OnStart, "OnStart"); }
    static void Disable(Component& c) { RunHook(c, &Component::OnDisable, "OnDisable"); }
    static void Destroy(Component& c) { RunHook(c, &Component::OnDestroy, "OnDestroy"); }
};

// Brings one component in line with its current state. On an active object a disabled component
// still gets OnCreate, but not OnEnable; on an inactive object it gets neither. While the
// lifecycle is suspended nothing happens and nothing is remembered, so the component needs another
// refresh after resuming.
void ObjectSystem::RefreshComponent(Component& component) {
    if (state.suspended > 0 || !component.IsAlive()) {
        return;
    }
    const bool running = component.owner->ActiveInHierarchy() && !component.destroyPending;
    if (running && !component.created) {
        // Set before the hook, so a refresh made from inside OnCreate does not run it a second
        // time.
        component.created = true;
        ComponentHooks::Create(component);
    }
    // Worked out afresh because OnCreate may have disabled, deactivated or destroyed the
    // component.
    const bool shouldBeEnabled =
        component.IsAlive() && component.owner->ActiveInHierarchy() && component.enabled && !component.destroyPending;
    if (shouldBeEnabled && !component.enableCalled) {
        component.enableCalled = true;
        ComponentHooks::Enable(component);
        // OnStart runs once in a component's life, so enabling it again after its start queues
        // nothing.
        if (!component.started) {
            state.pendingStarts.emplace_back(&component);
        }
    } else if (!shouldBeEnabled && component.enableCalled) {
        component.enableCalled = false;
        ComponentHooks::Disable(component);
    }
}

void ObjectSystem::RefreshTree(SceneObject& root) {
    ForEachInTree(root, [](SceneObject& object) {
        // Copy: hooks may add components.
        std::vector<Ref<Component>> components;
        for (const auto& component : object.components) {
            components.emplace_back(component.get());
        }
        for (auto& component : components) {
            // A hook of an earlier component may have destroyed this one; its Ref is then null.
            if (component) {
                RefreshComponent(*component);
            }
        }
    });
}

void ObjectSystem::QueueDestroy(SceneObject& object) {
    // The flag keeps an object from being queued twice.
    if (!object.destroyPending) {
        object.destroyPending = true;
        state.pendingObjects.emplace_back(&object);
    }
}

void ObjectSystem::QueueDestroy(Component& component) {
    if (!component.destroyPending) {
        component.destroyPending = true;
        component.owner->ForgetComponentLookups();
        state.pendingComponents.emplace_back(&component);
    }
}

// Runs the closing hooks that match the opening ones the component had, then frees it. The
// reference is dangling when this returns.
void ObjectSystem::DestroyNow(Component& component) {
    if (!component.IsAlive()) {
        return;
    }
    // Set before the hooks, so a refresh from inside them cannot enable the component again and a
    // new destroy request is ignored.
    component.destroyPending = true;
    component.owner->ForgetComponentLookups();
    if (component.enableCalled) {
        component.enableCalled = false;
        ComponentHooks::Disable(component);
    }
    if (component.created) {
        ComponentHooks::Destroy(component);
    }
    // Cancelled after OnDestroy, so that hook still runs with the source as it was.
    CancelSource(component.destroySource);
    component.MarkDestroyed();
    std::erase_if(component.owner->components, [&](const auto& owned) { return owned.get() == &component; });
}

// Destroys the object with everything below it. The tree is listed first, parents before children,
// and the later passes work from that list.
void ObjectSystem::DestroyNow(SceneObject& object) {
    if (!object.IsAlive()) {
        return;
    }
    std::vector<SceneObject*> tree;
    ForEachInTree(object, [&](SceneObject& node) {
        node.destroyPending = true;
        tree.push_back(&node);
    });
    // Every enabled component in the tree is disabled before the first OnDestroy runs, so destroy
    // hooks find the whole tree still allocated but already disabled.
    for (SceneObject* node : tree) {
        for (const auto& component : node->components) {
            if (component->enableCalled) {
                component->enableCalled = false;
                ComponentHooks::Disable(*component);
            }
        }
    }
    for (SceneObject* node : tree) {
        for (const auto& component : node->components) {
            if (component->created && component->IsAlive()) {
                ComponentHooks::Destroy(*component);
            }
            CancelSource(component->destroySource);
            // Marking comes before freeing, so Refs to any part of the tree turn null while the
            // memory still exists.
            component->MarkDestroyed();
        }
        CancelSource(node->destroySource);
        node->transform.MarkDestroyed();
        node->MarkDestroyed();
    }
    object.transform.Detach();
    // Read before the erase below, which frees the object itself.
    Scene* scene = object.scene;
    // Children go with the object: free the whole tree from its scene.
    std::erase_if(scene->objects, [&](const std::unique_ptr<SceneObject>& owned) {
        return std::find(tree.begin(), tree.end(), owned.get()) != tree.end();
    });
}

void ObjectSystem::RunPendingStarts() {
    // Starts may enable further components; those start in the same pass.
    for (std::size_t i = 0; i < state.pendingStarts.size(); ++i) {
        // Read by index on each pass, since OnStart may enable components and grow the queue,
        // which can move its storage.
        Component* component = state.pendingStarts[i].Get();
        // A component disabled before its start is queued again when enabled, so it can appear
        // twice; the started check skips the second entry.
        if (component && !component->started && component->enableCalled) {
            component->started = true;
            ComponentHooks::Start(*component);
        }
    }
    // What stays is alive, not started and currently disabled, waiting to be enabled.
    std::erase_if(state.pendingStarts,
                  [](const Ref<Component>& ref) { return !ref || ref->started || ref->enableCalled; });
}

void ObjectSystem::FlushDestroyed() {
    // Destroy hooks may destroy more; those go in the same flush.
    while (!state.pendingComponents.empty() || !state.pendingObjects.empty()) {
        // The batch is taken out of the queue first, so hooks that queue more fill a fresh vector
        // instead of the one being walked; the outer loop then picks those up.
        for (auto& ref : std::exchange(state.pendingComponents, {})) {
            if (ref) {
                DestroyNow(*ref);
            }
        }
        for (auto& ref : std::exchange(state.pendingObjects, {})) {
            if (ref) {
                DestroyNow(*ref);
            }
        }
    }
}

void ObjectSystem::SuspendLifecycle() {
    ++state.suspended;
}
// Suspensions nest: after two suspends, one resume leaves the lifecycle suspended. An extra resume
// stops at zero. Resuming refreshes nothing by itself.
void ObjectSystem::ResumeLifecycle() {
    state.suspended = std::max(0, state.suspended - 1);
}
bool ObjectSystem::LifecycleSuspended() {
    return state.suspended > 0;
}

void ObjectSystem::Install() {
    FrameLoop::Subscribe(FrameStage::EarlyUpdate, RunPendingStarts, FrameOrder::PendingStarts);
    FrameLoop::Subscribe(FrameStage::Update, RunPendingStarts, FrameOrder::PendingStarts);
    FrameLoop::Subscribe(FrameStage::EndOfFrame, FlushDestroyed, FrameOrder::Destruction);
}

// Drops queued starts and destructions without running their hooks, and ends any suspension.
void ObjectSystem::Reset() {
    state = SystemState{};
}

} // namespace engine
