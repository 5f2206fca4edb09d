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
        layer = value;
        ++layerChanges;
    }
    // Grows with every layer change of any object, so that what is cached by layer knows when to look again.
    static std::uint64_t LayerChanges() { return layerChanges; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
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

    template <typename T> T* GetComponent() const {
        for (const auto& component : components) {
            if (auto* match = dynamic_cast<T*>(component.get()); match && !component->destroyPending) {
                return match;
            }
        }
        return nullptr;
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
        auto all = FindAllInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    template <typename T> std::vector<T*> FindAllInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        VisitDepthFirst(includeInactive, [&](const SceneObject& object) { object.CollectComponents(found); });
        return found;
    }
    // Self first, then each parent up to the root.
    template <typename T> T* FindInParents(bool includeInactive = false) const {
        for (const Transform* node = &transform; node; node = node->Parent()) {
            const SceneObject& object = node->GetSceneObject();
            if (includeInactive || object.ActiveInHierarchy()) {
                if (T* match = object.GetComponent<T>()) {
                    return match;
                }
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
    bool DeliverMessage(std::string_view message) const;
    template <typename T> void CollectComponents(std::vector<T*>& found) const {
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
    bool destroyPending = false;
    Scene* scene;
    Transform transform{*this};
    std::vector<std::unique_ptr<Component>> components;
    std::unique_ptr<CancellationTokenSource> destroySource;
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
