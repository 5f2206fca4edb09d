/*
 * Keeps a name tag over a rival's car by projecting the car's pivot through the race camera to
 * viewport coordinates and from there into the tag's parent space. Initialize binds the rival,
 * looks up the parts and does the first placement itself; OnLateUpdate then repeats the work,
 * testing pivot, camera, distance and screen bounds in that order. Visibility is expressed through
 * the alpha, while the object is switched off only when the pivot is missing. The turbo flash runs
 * separately, from the rival's event.
 */
#include "hud/ingame/UIFollowTarget.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIRoot.h"
#include "hud/ingame/UIRival.h"
#include "race/racers/RacerRival.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <algorithm>

namespace Module::UI {

// Falls in a straight line over the squared distance, from 1.1 at 0 to 0.65 at 220, and stays
// there beyond; 110 gives 0.875.
float UIFollowTarget::ScaleAt(float squaredDistance) {
    return 1.1f - 0.45f * std::min(squaredDistance / 220.0f, 1.0f);
}

void UIFollowTarget::Initialize(Core::RacerRival& bound) {
    rival = &bound;
    bound.TurboStateChangedEvent.Add(this, &UIFollowTarget::OnTurboStateChanged);
    username = GetSceneObject().FindInChildren<UIOstrelLabel>(true);
    if (engine::Transform* flash = GetTransform().Find("Turbo")) {
        turboFlash = &flash->GetSceneObject();
    }
    if (UIOstrelLabel* name = username.Get()) {
        // Names come from outside the game: shown as they are, markup off.
        name->SetTextRaw(bound.username);
    }
    target = bound.GetUsernamePivot();
    if (!target) {
        Deactivate();
        inited = true;
        return;
    }
    if (!gameCamera) {
        gameCamera = engine::Camera::Main();
    }
    // `inited` stays false here, so OnLateUpdate does nothing until a later Initialize finds a
    // camera.
    if (!gameCamera) {
        return;
    }
    widget = GetSceneObject().GetComponent<engine::UIRect>();
    // The original alpha must be read before it is set to 0 below, since it is what the tag
    // returns to when it becomes visible.
    orgAlpha = widget ? widget->Alpha() : 1.0f;
    GetSceneObject().SetActive(true);
    if (engine::UIRect* shown = widget.Get()) {
        shown->SetAlpha(0.0f);
    }
    inited = true;
    OnLateUpdate();
}

// No method here sets `active` back to true, so OnLateUpdate returns early from then on.
void UIFollowTarget::Deactivate() {
    active = false;
    GetSceneObject().SetActive(false);
}

void UIFollowTarget::OnLateUpdate() {
    if (!active || !inited) {
        return;
    }
    const engine::Transform* pivot = target.Get();
    const engine::Camera* camera = gameCamera.Get();
    if (pivot == nullptr) {
        Deactivate();
        return;
    }
    if (camera == nullptr) {
        return;
    }
    const engine::Vector3 p = pivot->Position() + offset;
    const float s = (p - camera->GetTransform().Position()).SqrMagnitude();
    engine::UIRect* shown = widget.Get();
    // Compares squares to avoid a root: the limits are about 3.6 and 31.6 metres.
    if (s < NearSqr || s > FarSqr) {
        if (shown != nullptr) {
            shown->SetAlpha(0.0f);
        }
        // Marks the tag as hidden, so that coming back into range on screen counts as a change and
        // restores the alpha.
        mIsVisible = 0;
        return;
    }
    const float scale = ScaleAt(s);
    GetTransform().SetLocalScale({scale, scale, scale});
    const engine::Vector3 v = camera->WorldToViewportPoint(p);
    // A point behind a perspective camera can still land between 0 and 1 in x and y, so its depth
    // must be positive too.
    const bool visible = (camera->Orthographic() || v.z > 0.0f) && v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f;
    if (visible) {
        Place(v);
    }
    // The flag starts at -1, which matches neither result, so the first test that gets here writes
    // the alpha either way.
    if (static_cast<int>(visible) != mIsVisible) {
        mIsVisible = visible ? 1 : 0;
        if (shown != nullptr) {
            shown->SetAlpha(visible ? orgAlpha : 0.0f);
        }
    }
}

void UIFollowTarget::Place(const engine::Vector3& viewport) {
    const engine::UIRoot* root = GetSceneObject().FindInParents<engine::UIRoot>(true);
    engine::Transform* parent = GetTransform().Parent();
    if (root == nullptr || parent == nullptr) {
        return;
    }
    // The screen's corners: bottom-left, top-left, top-right, bottom-right.
    const auto corners = root->ScreenCorners();
    // The two edges span the screen from its bottom-left corner, so a viewport point of (0.5, 0.5)
    // lands on the centre.
    const engine::Vector3 across = corners[3] - corners[0];
    const engine::Vector3 up = corners[1] - corners[0];
    const engine::Vector3 world = corners[0] + across * viewport.x + up * viewport.y;
    engine::Vector3 local = parent->InverseTransformPoint(world);
    local.z = 0.0f;
    GetTransform().SetLocalPosition(local);
}

void UIFollowTarget::OnTurboStateChanged(bool state) {
    engine::SceneObject* flash = turboFlash.Get();
    if (flash == nullptr) {
        return;
    }
    // Only the start of a turbo is acted on; a flash still playing is killed first so that two do
    // not overlap.
    if (state) {
        engine::Tweens::Kill(*flash);
        engine::TweenAnimation::PlayOn(*flash);
    }
}

void UIFollowTarget::OnDestroy() {
    if (engine::SceneObject* flash = turboFlash.Get()) {
        engine::Tweens::Kill(*flash);
    }
    // `rival` is a plain pointer that may outlive its racer, so it is looked up in the race's list
    // before it is used.
    if (UIRival::StillRacing(rival)) {
        rival->TurboStateChangedEvent.Remove(this, &UIFollowTarget::OnTurboStateChanged);
    }
}

} // namespace Module::UI
