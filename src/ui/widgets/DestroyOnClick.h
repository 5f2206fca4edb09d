#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class SceneObject;
}

namespace Module::UI {

// Destroys a configured object when the button beside it is clicked.
class DestroyOnClick : public engine::Component {
public:
    static constexpr const char* TypeName = "DestroyOnClick";

    engine::Ref<engine::SceneObject> destroyObj;

    void Deserialize(const engine::Json& data) override;
    void DestroyThis();

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    std::string destroyPath; // from the scene root of this object
};

} // namespace Module::UI
