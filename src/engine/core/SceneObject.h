#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

// An object of a scene: a name, tag, layer, active flag, a transform in the hierarchy and its components.
class SceneObject : public Object {
public:
    static constexpr const char* Untagged = "Untagged";

    // A new active object at the root of the active scene (or of the given one).
    static SceneObject& Create(std::string name = "SceneObject", Scene* scene = nullptr);
    ~SceneObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    bool HasTag(std::string_view value) const { return tag == value; }
    int Layer() const { return layer; }
    void SetLayer(int value) {
        if (layer != value) {
            layer = value;
            ++layerChanges;
        }
    }
    // Grows with every layer change of any object, so that what is cached by layer knows when to look again.
    static std::uint64_t LayerChanges() { return layerChanges; }
    // Grows with every switch of an object and every change of parent anywhere, for caches of a hierarchy's shape.
    static std::uint64_t HierarchyChanges() { return hierarchyChanges; }

    bool ActiveSelf() const { return activeSelf; }
    // Active itself and every object above it; kept until any object is switched or moved in a hierarchy.
    bool ActiveInHierarchy() const {
        return activityCountedAt == hierarchyChanges ? activeInHierarchy : CountActivity();
    }
    void SetActive(bool value);

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }
    Scene* GetScene() const { return scene; }

    template <typename T, typename... Args> T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }
    Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    // The first live component of type T in component order. Answers are kept per type until a component is added
    // or marked for destruction, so repeated look-ups skip dynamic_cast and its type-name comparisons.
    template <typename T> T* GetComponent() const {
        const void* type = &lookupKey<std::remove_cv_t<T>>;
        for (const ComponentLookup& lookup : lookups) {
            if (lookup.type == type) {
                return static_cast<T*>(lookup.match);
            }
        }
        T* match = FirstComponent<T>();
        lookups.push_back({type, const_cast<std::remove_cv_t<T>*>(match)});
        return match;
    }
    template <typename T> std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        CollectComponents(found);
        return found;
    }
    template <typename T> T& GetOrAddComponent() {
        T* existing = GetComponent<T>();
        return existing ? *existing : AddComponent<T>();
    }
    // Self first, then the children depth-first; inactive objects only when asked.
    template <typename T> T* FindInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) {
            return nullptr;
        }
        return FirstInSubtree<T>(includeInactive);
    }
    template <typename T> std::vector<T*> FindAllInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        VisitDepthFirst(includeInactive, [&](const SceneObject& object) { object.CollectComponents(found); });
        return found;
    }
    // Self first, then each parent up to the root.
    template <typename T> T* FindInParents(bool includeInactive = false) const {
        for (const Transform* node = includeInactive ? &transform : LowestActiveInChain(); node;
             node = node->Parent()) {
            if (T* match = node->GetSceneObject().GetComponent<T>()) {
                return match;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Cancelled when this object is destroyed.
    CancellationToken GetCancellationTokenOnDestroy();

    // Hands a named message to every component of this active object (Component::OnMessage); true when one acted.
    // With RequireReceiver, a message no component acted on is logged as an error.
    bool SendMessage(std::string_view message, SendMessageOptions options = SendMessageOptions::RequireReceiver);
    // The same for this object and each active descendant, depth-first.
    bool BroadcastMessage(std::string_view message, SendMessageOptions options = SendMessageOptions::RequireReceiver);

    // Visits this object and its descendants depth-first in sibling order.
    template <typename Visitor> void VisitDepthFirst(bool includeInactive, Visitor&& visit) const {
        if (!includeInactive && !ActiveInHierarchy()) {
            return;
        }
        visit(*this);
        for (const Transform* child : transform.Children()) {
            child->GetSceneObject().VisitDepthFirst(includeInactive, visit);
        }
    }

    // Searches of the loaded scenes, in scene and hierarchy order.
    static SceneObject* Find(std::string_view name); // active objects only
    static SceneObject* FindWithTag(std::string_view tag);
    static std::vector<SceneObject*> FindSceneObjectsWithTag(std::string_view tag);
    template <typename T> static T* FindObjectOfType(bool includeInactive = false) {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    template <typename T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> found;
        ForEachLoadedObject(includeInactive, [&](const SceneObject& object) { object.CollectComponents(found); });
        return found;
    }
    template <typename Visitor> static void ForEachLoadedObject(bool includeInactive, Visitor&& visit);

private:
    friend class ObjectSystem;
    friend class Transform;
    friend class Scene;
    friend void KeepAcrossSceneLoads(SceneObject* object);

    SceneObject(std::string name, Scene& scene);
    Component& Attach(std::unique_ptr<Component> component);
    void MoveToScene(Scene& target);
    void OnHierarchyActivityMayHaveChanged(bool wasActive);
    // Works ActiveInHierarchy out from the parent's and keeps it at the current count.
    bool CountActivity() const;
    bool DeliverMessage(std::string_view message) const;
    // Forgets the kept look-up answers: the component list or a component's pending destruction changed.
    void ForgetComponentLookups() { lookups.clear(); }
    template <typename T> T* FirstComponent() const {
        for (const auto& component : components) {
            if (auto* match = dynamic_cast<T*>(component.get()); match && !component->destroyPending) {
                return match;
            }
        }
        return nullptr;
    }
    // Depth-first from this object, which the caller found active when inactive objects are left out: below an
    // active object, a child is active in the hierarchy exactly when it is active itself.
    template <typename T> T* FirstInSubtree(bool includeInactive) const {
        if (T* match = GetComponent<T>()) {
            return match;
        }
        for (const Transform* child : transform.Children()) {
            const SceneObject& object = child->GetSceneObject();
            if (includeInactive || object.activeSelf) {
                if (T* match = object.FirstInSubtree<T>(includeInactive)) {
                    return match;
                }
            }
        }
        return nullptr;
    }
    // This object's transform, or the parent of the highest object up the chain that is inactive itself: the
    // lowest node of the chain that is active in the hierarchy (null when none is).
    const Transform* LowestActiveInChain() const;
    template <typename T> void CollectComponents(std::vector<T*>& found) const {
        if (GetComponent<T>() == nullptr) {
            return;
        }
        for (const auto& component : components) {
            if (auto* match = dynamic_cast<T*>(component.get()); match && !component->destroyPending) {
                found.push_back(match);
            }
        }
    }

    std::string name;
    std::string tag = Untagged;
    int layer = 0;
    static inline std::uint64_t layerChanges = 0;
    bool activeSelf = true;
    // Grows with every switch of an object and every change of parent, so that a kept activity knows when to look
    // again; the kept answer stands while its count does.
    static inline std::uint64_t hierarchyChanges = 1;
    mutable std::uint64_t activityCountedAt = 0;
    mutable bool activeInHierarchy = false;
    bool destroyPending = false;
    Scene* scene;
    Transform transform{*this};
    std::vector<std::unique_ptr<Component>> components;
    std::unique_ptr<CancellationTokenSource> destroySource;
    // One distinct address per looked-up type (not const, so that no identical constants are merged).
    template <typename T> static inline char lookupKey = 0;
    struct ComponentLookup {
        const void* type;
        void* match;
    };
    mutable std::vector<ComponentLookup> lookups;
};

// Destroys at the end of the frame; the object stays usable until then. Safe on null or already destroyed objects.
void Destroy(SceneObject* object);
void Destroy(Component* component);
// Destroys at once (scene unloads, tools and tests).
void DestroyNow(SceneObject* object);
// Moves a root object (and its children) to the scene that survives scene loads.
void KeepAcrossSceneLoads(SceneObject* object);

} // namespace engine

#include "engine/core/SceneManager.h"

template <typename Visitor> void engine::SceneObject::ForEachLoadedObject(bool includeInactive, Visitor&& visit) {
    for (Scene* loaded : SceneManager::LoadedScenes()) {
        for (const Transform* root : loaded->RootTransforms()) {
            root->GetSceneObject().VisitDepthFirst(includeInactive, visit);
        }
    }
}
