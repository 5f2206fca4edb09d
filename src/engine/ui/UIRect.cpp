/*
 * Places a rectangle by tying its edges to other rectangles or to the screen. RunLayout decides
 * whether the anchors are due, from the pending flag or from a comparison of what they read now
 * with what they read last time. UpdateAnchors then turns each anchor into a coordinate with
 * EdgeValue and hands the four to the derived class through ApplyAnchors. The panel and root above
 * are looked up on demand and cached until ResetParents.
 */
#include "engine/ui/UIRect.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"

#include <cmath>
#include <limits>

namespace engine {

void UIRect::AnchorPoint::Set(UIRect* rect, float relativeFraction, float offset) {
    // An unset anchor has a null target too, so toScreen must be compared as well for a switch
    // from unset to screen to count.
    if (target.Get() != rect || toScreen != (rect == nullptr)) {
        ++anchorTargetChanges;
    }
    target = rect;
    toScreen = rect == nullptr;
    relative = relativeFraction;
    absolute = offset;
}

void UIRect::AnchorPoint::SetToScreen(float relativeFraction, float offset) {
    Set(nullptr, relativeFraction, offset);
}

void UIRect::AnchorPoint::Clear() {
    if (IsSet()) {
        ++anchorTargetChanges;
    }
    *this = AnchorPoint{};
}

void UIRect::SetAnchorUpdate(AnchorUpdate mode) {
    updateMode = mode;
}

bool UIRect::IsAnchored() const {
    return leftAnchor.IsSet() || rightAnchor.IsSet() || bottomAnchor.IsSet() || topAnchor.IsSet();
}

// The left and bottom edges sit at fraction 0 and the right and top at 1, so offsets of 10, 10,
// -10, -10 inset the rectangle by 10 on every side.
void UIRect::SetAnchor(UIRect* target, float left, float bottom, float right, float top) {
    leftAnchor.Set(target, 0.0f, left);
    bottomAnchor.Set(target, 0.0f, bottom);
    rightAnchor.Set(target, 1.0f, right);
    topAnchor.Set(target, 1.0f, top);
    anchorsPending = true;
}

void UIRect::SetAnchorToScreen(float left, float bottom, float right, float top) {
    SetAnchor(nullptr, left, bottom, right, top);
}

float UIRect::EdgeValue(const AnchorPoint& anchor, bool horizontal) const {
    // NaN marks an edge without an anchor, since any ordinary number, 0 included, could be a real
    // coordinate.
    constexpr float unset = std::numeric_limits<float>::quiet_NaN();
    if (!anchor.IsSet()) {
        return unset;
    }
    Vector3 low;
    Vector3 high;
    if (anchor.ToScreen()) {
        const UIRoot* root = Root();
        if (!root) {
            return unset;
        }
        auto corners = root->ScreenCorners();
        low = corners[0];
        high = corners[2];
    } else {
        // A rectangle anchored to itself would chase its own edge, so such an edge counts as
        // unset.
        if (anchor.Target() == this) {
            return unset;
        }
        auto corners = anchor.Target()->WorldCorners();
        low = corners[0];
        high = corners[2];
    }
    // Both corners into the parent's space, so a scaled or moved parent still lines the edge up.
    const Transform* parent = GetTransform().Parent();
    if (parent) {
        low = parent->InverseTransformPoint(low);
        high = parent->InverseTransformPoint(high);
    }
    const float from = horizontal ? low.x : low.y;
    const float to = horizontal ? high.x : high.y;
    // A span from 100 to 300 with relative 0.5 and absolute 10 gives 100 + 200 * 0.5 + 10 = 210.
    return from + (to - from) * anchor.relative + anchor.absolute;
}

void UIRect::UpdateAnchors() {
    anchorsPending = false;
    if (!IsAnchored()) {
        return;
    }
    ApplyAnchors(EdgeValue(leftAnchor, true), EdgeValue(bottomAnchor, false), EdgeValue(rightAnchor, true),
                 EdgeValue(topAnchor, false));
}

UIRect::LayoutInputs::Edge UIRect::EdgeInputs(const AnchorPoint& anchor) const {
    LayoutInputs::Edge edge{anchor.Target(), anchor.ToScreen(), anchor.relative, anchor.absolute, {}};
    // Change counters stand in for the corners, which makes the check cheap. Without a root or
    // target the stamp stays zero.
    if (edge.toScreen) {
        if (const UIRoot* root = Root()) {
            edge.stamp = {root->GetTransform().WorldChanges(), root->ScreenRevision()};
        }
    } else if (edge.target) {
        edge.stamp = {edge.target->GetTransform().WorldChanges(), edge.target->ShapeRevision()};
    }
    return edge;
}

// The rectangle's own stamp is included, so moving or resizing it from elsewhere makes its anchors
// apply again in OnUpdate mode.
UIRect::LayoutInputs UIRect::CurrentLayoutInputs() const {
    return {{EdgeInputs(leftAnchor), EdgeInputs(bottomAnchor), EdgeInputs(rightAnchor), EdgeInputs(topAnchor)},
            {GetTransform().WorldChanges(), ShapeRevision()}};
}

bool UIRect::RunLayout() {
    if (!IsAnchored()) {
        anchorsPending = false;
        return false;
    }
    // The pending flag works in every mode; the comparison runs for OnUpdate alone.
    const bool due =
        anchorsPending || (updateMode == AnchorUpdate::OnUpdate && !(CurrentLayoutInputs() == appliedInputs));
    if (!due) {
        return false;
    }
    UpdateAnchors();
    // Read after the move, which is this rectangle's own doing.
    appliedInputs = CurrentLayoutInputs();
    return true;
}

void UIRect::TellRootLayoutChanged() const {
    if (UIRoot* root = Root()) {
        root->MarkLayoutChanged();
    }
}

void UIRect::OnEnable() {
    // Parents are dropped first because TellRootLayoutChanged finds the root through this cache
    // and could otherwise tell a former one.
    ResetParents();
    if (updateMode == AnchorUpdate::OnEnable) {
        anchorsPending = true;
    }
    TellRootLayoutChanged();
}

void UIRect::OnDisable() {
    TellRootLayoutChanged();
}

void UIRect::OnStart() {
    anchorsPending = true;
}

UIPanel* UIRect::ParentPanel() const {
    // A separate flag lets a failed search be cached too. The panel search starts at the parent so
    // that a panel does not find itself, while the root may be on this very object.
    if (!parentsKnown) {
        const Transform* parent = GetTransform().Parent();
        cachedPanel = parent ? parent->GetSceneObject().FindInParents<UIPanel>(true) : nullptr;
        cachedRoot = GetSceneObject().FindInParents<UIRoot>(true);
        parentsKnown = true;
    }
    return cachedPanel.Get();
}

UIRoot* UIRect::Root() const {
    // Called for its side effect: it fills both caches.
    ParentPanel();
    return cachedRoot.Get();
}

void UIRect::ResetParents() {
    parentsKnown = false;
}

} // namespace engine
