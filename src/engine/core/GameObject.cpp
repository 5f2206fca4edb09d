/*
 * Creates game objects in scenes, works out their activity, attaches components, and finds, moves
 * and destroys objects. A scene's `objects` list owns its objects, while `roots` only points at
 * the transforms on top of its trees, so moving a tree between scenes means updating both. Changes
 * of activity, new components and destruction are handed to ObjectSystem.
 */
#include "engine/core/GameObject.h"

#include "engine/core/ObjectSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(std::string name, Scene& scene) : name(std::move(name)), scene(&scene) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, Scene* scene) {
    Scene& target = scene ? *scene : SceneManager::ActiveSceneOrNew();
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), target));
    // Taken before the move below, which leaves `owned` null. The scene keeps ownership; callers
    // get a plain reference.
    GameObject& object = *owned;
    target.objects.push_back(std::move(owned));
    target.roots.push_back(&object.transform);
    return object;
}

// Walks from the object up to its root, and one inactive ancestor is enough for false, even when
// the object's own flag is true.
bool GameObject::ActiveInHierarchy() const {
    for (const Transform* node = &transform; node; node = node->Parent()) {
        if (!node->GetGameObject().activeSelf) {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) {
        return;
    }
    // Must be read before the flag changes. Under an inactive parent the answer is false both
    // before and after, so switching the child then causes no refresh.
    const bool wasActive = ActiveInHierarchy();
    activeSelf = value;
    OnHierarchyActivityMayHaveChanged(wasActive);
}

void GameObject::OnHierarchyActivityMayHaveChanged(bool wasActive) {
    if (wasActive != ActiveInHierarchy()) {
        ObjectSystem::RefreshTree(*this);
    }
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    // The owner must be set before the refresh, since IsActiveAndEnabled reads the object's
    // activity through it.
    component->owner = this;
    Component& added = *component;
    components.push_back(std::move(component));
    ObjectSystem::RefreshComponent(added);
    return added;
}

// Moves ownership of the whole tree but leaves both scenes' `roots` to the caller, as
// DontDestroyOnLoad shows. The target must differ from the current scene, or push_back would
// change the very list that `it` points into.
void GameObject::MoveToScene(Scene& target) {
    std::vector<GameObject*> tree;
    VisitDepthFirst(true, [&](const GameObject& node) { tree.push_back(const_cast<GameObject*>(&node)); });
    for (GameObject* node : tree) {
        auto& owned = node->scene->objects;
        auto it = std::find_if(owned.begin(), owned.end(), [&](const auto& o) { return o.get() == node; });
        // Ownership passes to the target first, so the erase below removes an empty pointer and
        // not the object.
        target.objects.push_back(std::move(*it));
        owned.erase(it);
        node->scene = &target;
    }
}

CancellationToken GameObject::GetCancellationTokenOnDestroy() {
    if (!destroySource) {
        destroySource = std::make_unique<CancellationTokenSource>();
        if (!IsAlive()) {
            destroySource->Cancel();
        }
    }
    return destroySource->Token();
}

GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    ForEachLoadedObject(false, [&](const GameObject& object) {
        // The visitor cannot stop early, so `!found` keeps the first match when several objects
        // share a name.
        if (!found && object.name == name) {
            found = const_cast<GameObject*>(&object);
        }
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    ForEachLoadedObject(false, [&](const GameObject& object) {
        if (object.tag == tag) {
            found.push_back(const_cast<GameObject*>(&object));
        }
    });
    return found;
}

// Only queues the object, whereas DestroyImmediate destroys it within the call. An object that is
// not alive is ignored.
void Destroy(GameObject* object) {
    if (IsAlive(object)) {
        ObjectSystem::QueueDestroy(*object);
    }
}

void Destroy(Component* component) {
    if (IsAlive(component)) {
        ObjectSystem::QueueDestroy(*component);
    }
}

void DestroyImmediate(GameObject* object) {
    if (IsAlive(object)) {
        ObjectSystem::DestroyNow(*object);
    }
}

void DontDestroyOnLoad(GameObject* object) {
    if (!IsAlive(object)) {
        return;
    }
    // The whole tree is kept, not just the given object, because a child cannot live in another
    // scene than its root.
    Transform& root = object->GetTransform().Root();
    Scene& persistent = SceneManager::PersistentScene();
    if (root.GetGameObject().GetScene() == &persistent) {
        return;
    }
    // Has to run before MoveToScene, which changes what GetScene returns; afterwards the old
    // scene's list would keep its pointer to this root.
    std::erase(root.GetGameObject().GetScene()->roots, &root);
    root.GetGameObject().MoveToScene(persistent);
    persistent.roots.push_back(&root);
}

} // namespace engine
