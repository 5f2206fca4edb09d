#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;
class Transform;

// A loaded scene: it owns its objects and keeps its root objects in hierarchy order.
class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();

    const std::string& Name() const { return name; }
    int BuildIndex() const { return buildIndex; }
    const std::vector<Transform*>& RootTransforms() const { return roots; }
    std::vector<SceneObject*> GetRootObjects() const;
    int ObjectCount() const { return static_cast<int>(objects.size()); }

private:
    friend class SceneObject;
    friend class Transform;
    friend class ObjectSystem;
    friend class SceneManager;
    friend void KeepAcrossSceneLoads(SceneObject* object);

    std::string name;
    int buildIndex;
    std::vector<std::unique_ptr<SceneObject>> objects;
    std::vector<Transform*> roots;
};

} // namespace engine
