#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/render/IUiBatchSource.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/UIDrawList.h"

#include <array>
#include <vector>

namespace engine {

class UIFrameUpdate;
class UIRect;

// The top of a UI hierarchy. Its virtual height is how many UI units the screen is high, whatever its pixels; the width
// follows the screen's aspect. Once a frame it steps its components, applies anchors and builds its draw list, which
// the render system collects for the UI camera below the root.
class UIRoot : public Component, public IUiBatchSource {
public:
    static constexpr int DefaultHeight = 720;

    int ManualHeight() const { return manualHeight; }
    // Values below 1 are taken as 1.
    void SetManualHeight(int height);
    int ActiveHeight() const { return manualHeight; }
    float ActiveWidth() const;
    // UI units per screen pixel.
    float PixelSizeAdjustment() const;

    // The screen's corners in world space around the root: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> ScreenCorners() const;

    // The screen's size and the root's height as one number that changes with any of them.
    std::uint64_t ScreenRevision() const;

    // The frame's work, callable on its own for tools and benchmarks. A frame in which nothing changed applies no
    // anchor and builds no batch.
    void Layout(float unscaledDeltaTime);
    const UIDrawList& BuildDrawList();
    const UIDrawList& DrawList() const { return drawList; }
    // Changes with every change of the draw list, never to a number another list had, so a back end can keep what it
    // uploaded of it.
    std::uint64_t DrawListRevision() const { return drawListRevision; }
    void MarkPanelOrderChanged() { panelOrderChanged = true; }
    // A rectangle or a component stepped each frame came or went: the layout's lists are gathered again.
    void MarkLayoutChanged() { layoutChanged = true; }
    static void MarkLayoutChangedAbove(const Component& component);

    // What the last frame's layout and draw list build did.
    struct FrameWork {
        int rectsLaidOut = 0;
        int panelsBuilt = 0;
    };
    const FrameWork& LastFrameWork() const { return work; }

    // The render system's question: this root's batches, for its own UI camera only.
    void CollectUiBatches(const Camera& camera, std::vector<UiBatch>& batches) override;
    std::uint64_t UiBatchesRevision() const override { return drawListRevision; }

    // The enabled roots, in the order they were enabled.
    static const std::vector<UIRoot*>& List();
    // The first enabled root, or null.
    static UIRoot* First();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct FrameUpdateEntry {
        Ref<Component> component;
        UIFrameUpdate* update;
    };

    void RunFrame();
    // Gathers the layout's lists again when the tree's shape or an anchor's target changed since.
    void RefreshLayoutLists();

    int manualHeight = DefaultHeight;
    UIDrawList drawList;
    std::uint64_t drawListRevision = 0;
    bool panelOrderChanged = true;
    bool layoutChanged = true;
    std::uint64_t listsOfHierarchy = 0;
    std::uint64_t listsOfAnchorTargets = 0;
    std::vector<FrameUpdateEntry> frameUpdates;
    // The rectangles in the order their anchors are applied.
    std::vector<Ref<UIRect>> layoutOrder;
    FrameWork work;
    // The screen height the widgets were last filled for: a new one changes the pixels per UI unit.
    int filledForScreenHeight = 0;
    std::vector<Ref<class UIPanel>> panels;
    FrameLoop::SubscriptionId frameSubscription = 0;
};

} // namespace engine
