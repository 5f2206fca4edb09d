/*
 * Moves a panel's object nearer its target each frame while the spring is on. Begin sets the goal,
 * UIUpdate works out the next position and MoveTo applies it, through the scroll view on the same
 * object if there is one.
 */
#include "engine/ui/UISpringPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIScrollView.h"

#include <cmath>

namespace engine {

namespace {

// Closer than this the content is there.
constexpr float Arrived = 0.01f;

} // namespace

UISpringPanel& UISpringPanel::Begin(SceneObject& panelObject, Vector3 position, float springStrength) {
    UISpringPanel* spring = panelObject.GetComponent<UISpringPanel>();
    if (spring == nullptr) {
        spring = &panelObject.AddComponent<UISpringPanel>();
        UIRoot::MarkLayoutChangedAbove(*spring);
    }
    spring->target = position;
    spring->strength = springStrength;
    spring->moving = true;
    return *spring;
}

void UISpringPanel::UIUpdate(float unscaledDeltaTime) {
    if (!moving) {
        return;
    }
    const Vector3 current = GetTransform().LocalPosition();
    // Exponential decay keeps the glide independent of the frame rate. Strength 10 over 0.1 s
    // covers 1 - e^-1, about 0.63 of the way left.
    const float share = 1.0f - std::exp(-strength * unscaledDeltaTime);
    Vector3 next = Vector3::Lerp(current, target, share);
    // The decay alone only nears the target, so the last bit is a jump that ends the motion.
    if ((next - target).SqrMagnitude() < Arrived * Arrived) {
        next = target;
        moving = false;
    }
    MoveTo(next);
}

void UISpringPanel::MoveTo(Vector3 position) {
    const Vector3 offset = position - GetTransform().LocalPosition();
    if (UIScrollView* scroll = GetSceneObject().GetComponent<UIScrollView>()) {
        scroll->MoveRelative(offset);
        return;
    }
    GetTransform().SetLocalPosition(position);
    if (UIPanel* panel = GetSceneObject().GetComponent<UIPanel>()) {
        panel->clipOffset = panel->clipOffset - Vector2{offset.x, offset.y};
    }
}

} // namespace engine
