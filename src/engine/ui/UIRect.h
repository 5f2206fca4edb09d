#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

#include <array>
#include <cstdint>

namespace engine {

class UIPanel;
class UIRoot;

// Base of everything the UI lays out: widgets and panels. Each edge can be anchored to an edge of another rectangle or
// of the screen, at a fraction of its span plus an offset in UI units.
class UIRect : public Component {
public:
    // When anchors are applied. The numbers are the ones templates store.
    enum class AnchorUpdate { OnEnable = 0, OnUpdate = 1, OnStart = 2 };

    struct AnchorPoint {
        Ref<UIRect> target;
        bool toScreen = false;
        float relative = 0.0f; // 0 the target's left (bottom) edge, 1 its right (top) edge
        float absolute = 0.0f; // offset in UI units

        bool IsSet() const { return toScreen || static_cast<bool>(target); }
        void Set(UIRect* rect, float relativeFraction, float offset);
        void SetToScreen(float relativeFraction, float offset);
        void Clear() { *this = AnchorPoint{}; }
    };

    AnchorPoint leftAnchor;
    AnchorPoint rightAnchor;
    AnchorPoint bottomAnchor;
    AnchorPoint topAnchor;

    AnchorUpdate UpdateMode() const { return updateMode; }
    void SetAnchorUpdate(AnchorUpdate mode);
    bool IsAnchored() const;
    // Anchors all four edges to the target (the screen when null) with the given offsets.
    void SetAnchor(UIRect* target, float left, float bottom, float right, float top);
    void SetAnchorToScreen(float left, float bottom, float right, float top);
    // Applies the anchors now.
    void UpdateAnchors();

    // The alpha of this rectangle alone; on a panel it fades the whole subtree.
    virtual float Alpha() const = 0;
    virtual void SetAlpha(float value) = 0;
    // The alpha with every enclosing panel's alpha multiplied in.
    virtual float FinalAlpha() const = 0;

    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    virtual std::array<Vector3, 4> WorldCorners() const = 0;

    // The nearest panel above this rectangle (a panel's own parent panel for panels), cached.
    UIPanel* ParentPanel() const;
    UIRoot* Root() const;
    // Drops cached parents after a change of hierarchy.
    virtual void ResetParents();

    // The root's layout pass: applies anchors as the update mode says.
    void RunLayout();

protected:
    void OnEnable() override;
    void OnStart() override;

    // Moves and sizes this rectangle to the given edges, in the parent's space; unset edges are NaN.
    virtual void ApplyAnchors(float left, float bottom, float right, float top) = 0;
    // The rectangle's edges in the parent's space (left, bottom, right, top), for edges left unanchored.
    virtual std::array<float, 4> LocalEdges() const = 0;

private:
    float EdgeValue(const AnchorPoint& anchor, bool horizontal) const;

    AnchorUpdate updateMode = AnchorUpdate::OnUpdate;
    bool anchorsPending = true;
    mutable Ref<UIPanel> cachedPanel;
    mutable Ref<UIRoot> cachedRoot;
    mutable bool parentsKnown = false;
};

} // namespace engine
