/*
 * Creates scene objects, tracks their activity, attaches components, moves trees between scenes,
 * and finds, destroys and messages objects. A scene owns its objects in one list and keeps the
 * root transforms in another, so code that creates or moves an object has to keep both in step.
 * Changes of activity and new components are passed to ObjectSystem, which runs the hooks.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/core/ObjectSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <algorithm>

namespace engine {

SceneObject::SceneObject(std::string name, Scene& scene) : name(std::move(name)), scene(&scene) {}

SceneObject::~SceneObject() = default;

SceneObject& SceneObject::Create(std::string name, Scene* scene) {
    Scene& target = scene ? *scene : SceneManager::ActiveSceneOrNew();
    // The constructor is private, so std::make_unique cannot call it.
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), target));
    SceneObject& object = *owned;
    target.objects.push_back(std::move(owned));
    target.roots.push_back(&object.transform);
    return object;
}

// Asks the parent through its own kept answer, so one miss refreshes stale ancestors on the way up
// and stops at an object that is inactive itself. The kept count starts at 0 and the global one at
// 1, so the first query is always worked out.
bool SceneObject::CountActivity() const {
    const Transform* parent = transform.Parent();
    activeInHierarchy = activeSelf && (!parent || parent->GetSceneObject().ActiveInHierarchy());
    activityCountedAt = hierarchyChanges;
    return activeInHierarchy;
}

// Each inactive object met on the way up moves the answer to its parent. With self, A, B and root,
// where only B is inactive, the result is root; if root is inactive too, it is null.
const Transform* SceneObject::LowestActiveInChain() const {
    const Transform* lowest = &transform;
    for (const Transform* node = &transform; node; node = node->Parent()) {
        if (!node->GetSceneObject().activeSelf) {
            lowest = node->Parent();
        }
    }
    return lowest;
}

void SceneObject::SetActive(bool value) {
    if (activeSelf == value) {
        return;
    }
    // The old activity is read before the flag changes. The counter must grow before the
    // comparison that follows, or that would get the outdated kept answer.
    const bool wasActive = ActiveInHierarchy();
    activeSelf = value;
    ++hierarchyChanges;
    OnHierarchyActivityMayHaveChanged(wasActive);
}

void SceneObject::OnHierarchyActivityMayHaveChanged(bool wasActive) {
    // Switching an object below an inactive parent changes nothing in the hierarchy, so no refresh
    // follows.
    if (wasActive != ActiveInHierarchy()) {
        ObjectSystem::RefreshTree(*this);
    }
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
    component->owner = this;
    Component& added = *component;
    components.push_back(std::move(component));
    // Kept answers, including "none found", are dropped before the refresh, because a hook may
    // look up the component just added.
    ForgetComponentLookups();
    ObjectSystem::RefreshComponent(added);
    return added;
}

// Moves ownership of the whole tree, inactive objects included, but leaves both scenes' root lists
// to the caller.
void SceneObject::MoveToScene(Scene& target) {
    std::vector<SceneObject*> tree;
    VisitDepthFirst(true, [&](const SceneObject& node) { tree.push_back(const_cast<SceneObject*>(&node)); });
    for (SceneObject* node : tree) {
        auto& owned = node->scene->objects;
        auto it = std::find_if(owned.begin(), owned.end(), [&](const auto& o) { return o.get() == node; });
        target.objects.push_back(std::move(*it));
        owned.erase(it);
        node->scene = &target;
    }
}

CancellationToken SceneObject::GetCancellationTokenOnDestroy() {
    if (!destroySource) {
        destroySource = std::make_unique<CancellationTokenSource>();
        // An object no longer alive gets an already cancelled source, so a token requested late
        // does not wait for a cancellation that has passed.
        if (!IsAlive()) {
            destroySource->Cancel();
        }
    }
    return destroySource->Token();
}

SceneObject* SceneObject::Find(std::string_view name) {
    SceneObject* found = nullptr;
    ForEachLoadedObject(false, [&](const SceneObject& object) {
        // The walk cannot stop early, so the check on found keeps the first match in scene and
        // hierarchy order.
        if (!found && object.name == name) {
            found = const_cast<SceneObject*>(&object);
        }
    });
    return found;
}

SceneObject* SceneObject::FindWithTag(std::string_view tag) {
    auto all = FindSceneObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<SceneObject*> SceneObject::FindSceneObjectsWithTag(std::string_view tag) {
    std::vector<SceneObject*> found;
    ForEachLoadedObject(false, [&](const SceneObject& object) {
        if (object.tag == tag) {
            found.push_back(const_cast<SceneObject*>(&object));
        }
    });
    return found;
}

void Destroy(SceneObject* object) {
    if (IsAlive(object)) {
        ObjectSystem::QueueDestroy(*object);
    }
}

void Destroy(Component* component) {
    if (IsAlive(component)) {
        ObjectSystem::QueueDestroy(*component);
    }
}

void DestroyNow(SceneObject* object) {
    if (IsAlive(object)) {
        ObjectSystem::DestroyNow(*object);
    }
}

void KeepAcrossSceneLoads(SceneObject* object) {
    if (!IsAlive(object)) {
        return;
    }
    // Works on the root, so passing a child keeps its whole tree.
    Transform& root = object->GetTransform().Root();
    Scene& persistent = SceneManager::PersistentScene();
    if (root.GetSceneObject().GetScene() == &persistent) {
        return;
    }
    // Must come before MoveToScene, which changes the object's scene pointer and would make this
    // erase from the wrong list.
    std::erase(root.GetSceneObject().GetScene()->roots, &root);
    root.GetSceneObject().MoveToScene(persistent);
    persistent.roots.push_back(&root);
}

bool SceneObject::DeliverMessage(std::string_view message) const {
    bool received = false;
    // By index: a receiver may add components.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* component = components[i].get();
        if (!component->destroyPending && component->OnMessage(message)) {
            received = true;
        }
    }
    return received;
}

bool SceneObject::SendMessage(std::string_view message, SendMessageOptions options) {
    // An inactive object delivers nothing and counts as having no receiver, so RequireReceiver
    // logs an error for it.
    const bool received = ActiveInHierarchy() && DeliverMessage(message);
    if (!received && options == SendMessageOptions::RequireReceiver) {
        Log::Error("Message '{}' sent to '{}' has no receiver", message, name);
    }
    return received;
}

bool SceneObject::BroadcastMessage(std::string_view message, SendMessageOptions options) {
    bool received = false;
    // DeliverMessage stands left of the "or" so that it runs for each visited object; the other
    // way round, delivery would stop after the first receiver.
    VisitDepthFirst(false, [&](const SceneObject& object) { received = object.DeliverMessage(message) || received; });
    if (!received && options == SendMessageOptions::RequireReceiver) {
        Log::Error("Message '{}' broadcast from '{}' has no receiver", message, name);
    }
    return received;
}

} // namespace engine
