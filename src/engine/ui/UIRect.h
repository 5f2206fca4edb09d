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
        float relative = 0.0f; // 0 the target's left (bottom) edge, 1 its right (top) edge
        float absolute = 0.0f; // offset in UI units

        UIRect* Target() const { return target.Get(); }
        bool ToScreen() const { return toScreen; }
        bool IsSet() const { return toScreen || static_cast<bool>(target); }
        void Set(UIRect* rect, float relativeFraction, float offset);
        void SetToScreen(float relativeFraction, float offset);
        void Clear();

    private:
        Ref<UIRect> target;
        bool toScreen = false;
    };
    // Grows whenever any anchor anywhere is given another target, so the order anchors apply in is worked out again.
    static std::uint64_t AnchorTargetChanges() { return anchorTargetChanges; }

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
    // Grows whenever the rectangle's own edges may change in its space: its size, pivot or clip area.
    virtual std::uint64_t ShapeRevision() const { return shapeRevision; }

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

    // The root's layout pass: applies anchors as the update mode says, and with anchors updated every frame, only
    // when something they read moved since they were last applied. True when they were applied.
    bool RunLayout();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void MarkShapeChanged() { ++shapeRevision; }

    // Moves and sizes this rectangle to the given edges, in the parent's space; unset edges are NaN.
    virtual void ApplyAnchors(float left, float bottom, float right, float top) = 0;
    // The rectangle's edges in the parent's space (left, bottom, right, top), for edges left unanchored.
    virtual std::array<float, 4> LocalEdges() const = 0;

private:
    // Where a rectangle stood when last read: two equal stamps mean it has not moved or changed in between.
    struct Stamp {
        std::uint64_t world = 0;
        std::uint64_t shape = 0;
        bool operator==(const Stamp&) const = default;
    };
    // Everything the anchors read, as of the last time they were applied.
    struct LayoutInputs {
        struct Edge {
            const UIRect* target = nullptr;
            bool toScreen = false;
            float relative = 0.0f;
            float absolute = 0.0f;
            Stamp stamp;
            bool operator==(const Edge&) const = default;
        };
        std::array<Edge, 4> edges;
        Stamp own;
        bool operator==(const LayoutInputs&) const = default;
    };

    float EdgeValue(const AnchorPoint& anchor, bool horizontal) const;
    LayoutInputs CurrentLayoutInputs() const;
    LayoutInputs::Edge EdgeInputs(const AnchorPoint& anchor) const;
    void TellRootLayoutChanged() const;

    static inline std::uint64_t anchorTargetChanges = 0;
    AnchorUpdate updateMode = AnchorUpdate::OnUpdate;
    bool anchorsPending = true;
    std::uint64_t shapeRevision = 0;
    LayoutInputs appliedInputs;
    mutable Ref<UIPanel> cachedPanel;
    mutable Ref<UIRoot> cachedRoot;
    mutable bool parentsKnown = false;
};

} // namespace engine
