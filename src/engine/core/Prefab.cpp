/*
 * Turns JSON object data into a live tree of scene objects. Build and BuildNode recurse through
 * nested templates and children, while the public functions wrap that work in a suspended
 * lifecycle, so hooks run only once the tree is complete and attached. Suspensions are expected to
 * nest: a call refreshes its tree only if the lifecycle is running again after its own resume, and
 * otherwise leaves that to its caller. Missing or malformed fields fall back to defaults or are
 * skipped instead of failing the build.
 */
#include "engine/core/Prefab.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"

#include <algorithm>

namespace engine {

namespace {

// Depth grows by one per nested template and per child level. From depth 16 on, a "prefab" name is
// no longer loaded, which ends the recursion of a template that contains itself; the node becomes
// a plain object.
constexpr int MaxNesting = 16;

// Takes all three numbers or none: [1, 2] or [1, "2", 3] gives the whole fallback, not a mix of
// both.
Vector3 ReadVector(const Json& data, const char* key, Vector3 fallback) {
    auto it = data.find(key);
    if (it == data.end() || !it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        !(*it)[2].is_number()) {
        return fallback;
    }
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

// Numbers are clamped into the valid range, so -3 becomes 0; an unknown name or another JSON type
// also gives layer 0.
int ReadLayer(const Json& data) {
    auto it = data.find("layer");
    if (it == data.end()) {
        return 0;
    }
    if (it->is_number_integer()) {
        return std::clamp(it->get<int>(), 0, LayerCount - 1);
    }
    if (it->is_string()) {
        const int layer = LayerMask::NameToLayer(it->get<std::string>());
        if (layer < 0) {
            Log::Warning("Unknown layer '{}' in object data; using Default", it->get<std::string>());
        }
        return std::max(layer, 0);
    }
    return 0;
}

void AddComponents(SceneObject& object, const Json& data) {
    auto it = data.find("components");
    if (it == data.end() || !it->is_array()) {
        return;
    }
    for (const Json& entry : *it) {
        const std::string type = JsonValue<std::string>(entry, "type", "");
        auto component = ComponentRegistry::Create(type);
        if (!component) {
            Log::Warning("Object '{}' names an unknown component type '{}'; skipped", object.Name(), type);
            continue;
        }
        // Fields and the enabled flag are set before attaching, because attaching hands the
        // component to ObjectSystem, whose hooks should see the final values.
        component->Deserialize(entry);
        if (!JsonValue(entry, "enabled", true)) {
            component->SetEnabled(false);
        }
        object.AddComponent(std::move(component));
    }
}

SceneObject& Build(const Json& data, Transform* parent, Scene* scene, int depth);

// With a nested template, the template's tree is built first and this data is laid over it. Keys
// given here win and absent ones keep the template's values, so data holding only "position"
// leaves a template scale of 2 alone. Components and children are added to those of the template.
SceneObject& BuildNode(const Json& data, Transform* parent, Scene* scene, int depth) {
    const std::string nested = JsonValue<std::string>(data, "prefab", "");
    const Prefab* base = nested.empty() || depth >= MaxNesting ? nullptr : Prefab::Load(nested);
    if (!nested.empty() && !base) {
        Log::Warning("Object data names a missing template '{}'", nested);
    }
    SceneObject& object = base ? Build(base->Data(), parent, scene, depth + 1)
                               : SceneObject::Create(JsonValue<std::string>(data, "name", "SceneObject"), scene);
    // A nested template's root was already parented by the inner Build, so only a freshly created
    // object is attached here.
    if (!base && parent) {
        object.GetTransform().SetParent(parent, false);
    }
    if (data.contains("name")) {
        object.SetName(JsonValue<std::string>(data, "name", object.Name()));
    }
    if (data.contains("tag")) {
        object.SetTag(JsonValue<std::string>(data, "tag", SceneObject::Untagged));
    }
    if (data.contains("layer")) {
        object.SetLayer(ReadLayer(data));
    }
    Transform& transform = object.GetTransform();
    transform.SetLocalPosition(ReadVector(data, "position", transform.LocalPosition()));
    transform.SetLocalEulerAngles(ReadVector(data, "rotation", transform.LocalEulerAngles()));
    transform.SetLocalScale(ReadVector(data, "scale", transform.LocalScale()));
    object.SetActive(JsonValue(data, "active", object.ActiveSelf()));
    AddComponents(object, data);
    if (auto children = data.find("children"); children != data.end() && children->is_array()) {
        for (const Json& child : *children) {
            Build(child, &transform, scene, depth + 1);
        }
    }
    return object;
}

// Data that is not an object is replaced by an empty one, so a bad entry yields a default object
// and BuildNode can look up keys without checking.
SceneObject& Build(const Json& data, Transform* parent, Scene* scene, int depth) {
    return BuildNode(data.is_object() ? data : Json::object(), parent, scene, depth);
}

} // namespace

Prefab::Prefab() : data(std::make_unique<Json>(Json::object())) {}

Prefab::~Prefab() = default;

bool Prefab::Deserialize(const Json& value) {
    if (!value.is_object()) {
        return false;
    }
    *data = value;
    return true;
}

Prefab* Prefab::Load(std::string_view name) {
    return Resources::Load<Prefab>(name);
}

SceneObject& InstantiateData(const Json& data, Transform* parent, Scene* scene, bool worldPositionStays) {
    ObjectSystem::SuspendLifecycle();
    // Built without a parent, because BuildNode would attach it with a local pose and ignore
    // worldPositionStays. A parent's scene takes precedence over the scene argument.
    SceneObject& root = Build(data, nullptr, parent ? parent->GetSceneObject().GetScene() : scene, 0);
    if (parent) {
        root.GetTransform().SetParent(parent, worldPositionStays);
    }
    ObjectSystem::ResumeLifecycle();
    if (!ObjectSystem::LifecycleSuspended()) {
        ObjectSystem::RefreshTree(root);
    }
    return root;
}

SceneObject& Instantiate(const Prefab& prefab, Transform* parent, bool worldPositionStays) {
    return InstantiateData(prefab.Data(), parent, nullptr, worldPositionStays);
}

SceneObject& Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    // The pose is set before any hook runs, so creation code sees where the object was placed.
    ObjectSystem::SuspendLifecycle();
    // The inner call finds the lifecycle still suspended and skips its refresh, leaving it to the
    // one below.
    SceneObject& object = Instantiate(prefab, parent, false);
    object.GetTransform().SetPositionAndRotation(position, rotation);
    ObjectSystem::ResumeLifecycle();
    if (!ObjectSystem::LifecycleSuspended()) {
        ObjectSystem::RefreshTree(object);
    }
    return object;
}

} // namespace engine
