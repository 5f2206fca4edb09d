#pragma once

#include "engine/core/JsonFwd.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/resources/Asset.h"

#include <memory>

namespace engine {

class SceneObject;
class Transform;
class Scene;

// A template of an object tree, described as data (content/prefabs/<name>.json):
//   {"name", "tag", "layer" (name or number), "active", "position", "rotation" (Euler degrees), "scale",
//    "components": [{"type": "<registered type>", ...fields}], "children": [...], "prefab": "<nested template>"}
class Prefab : public Asset {
public:
    Prefab();
    ~Prefab() override;
    bool Deserialize(const Json& data) override;
    const Json& Data() const { return *data; }

    static Prefab* Load(std::string_view name);

private:
    // Held apart so this header names the JSON type without including it.
    std::unique_ptr<Json> data;
};

// Builds the object tree of a template. Every component's OnCreate and OnEnable run once the whole tree exists.
// With a parent, the template's pose is local to it (or, with worldPositionStays, taken as a world pose).
SceneObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr, bool worldPositionStays = false);
SceneObject& Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                         Transform* parent = nullptr);
// The same from raw template data, into the given scene when there is no parent.
SceneObject& InstantiateData(const Json& data, Transform* parent, Scene* scene, bool worldPositionStays = false);

} // namespace engine
