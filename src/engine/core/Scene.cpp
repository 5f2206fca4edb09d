/*
 * Builds a scene and lists its root objects in the order of its root transforms.
 */
#include "engine/core/Scene.h"

#include "engine/core/SceneObject.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name(std::move(name)), buildIndex(buildIndex) {}

// Defined here because destroying the owned objects needs the complete SceneObject type.
Scene::~Scene() = default;

std::vector<SceneObject*> Scene::GetRootObjects() const {
    std::vector<SceneObject*> result;
    for (Transform* root : roots) {
        result.push_back(&root->GetSceneObject());
    }
    return result;
}

} // namespace engine
