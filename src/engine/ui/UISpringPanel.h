#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/ui/UIFrameUpdate.h"

namespace engine {

class SceneObject;

// Glides a clipping panel's content to a local position, closing a share of the way each frame that grows with the
// strength, and stops there. The panel's clip area stays where it is on screen, as when a scroll view drags.
class UISpringPanel : public Component, public UIFrameUpdate {
public:
    Vector3 target;
    float strength = 10.0f;

    // Starts (or redirects) the spring on the panel's object, adding it there on first use.
    static UISpringPanel& Begin(SceneObject& panelObject, Vector3 position, float strength);

    bool IsMoving() const { return moving; }

    void UIUpdate(float unscaledDeltaTime) override;

private:
    void MoveTo(Vector3 position);

    bool moving = false;
};

} // namespace engine
