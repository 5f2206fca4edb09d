#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/render/IUiBatchSource.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/UIDrawList.h"

#include <array>
#include <vector>

namespace engine {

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

    // The frame's work, callable on its own for tools and benchmarks.
    void Layout(float unscaledDeltaTime);
    const UIDrawList& BuildDrawList();
    const UIDrawList& DrawList() const { return drawList; }
    void MarkPanelOrderChanged() { panelOrderChanged = true; }

    // The render system's question: this root's batches, for its own UI camera only.
    void CollectUiBatches(const Camera& camera, std::vector<UiBatch>& batches) override;

    // The enabled roots, in the order they were enabled.
    static const std::vector<UIRoot*>& List();
    // The first enabled root, or null.
    static UIRoot* First();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void RunFrame();

    int manualHeight = DefaultHeight;
    UIDrawList drawList;
    bool panelOrderChanged = true;
    // The screen height the widgets were last filled for: a new one changes the pixels per UI unit.
    int filledForScreenHeight = 0;
    std::vector<Ref<class UIPanel>> panels;
    FrameLoop::SubscriptionId frameSubscription = 0;
};

} // namespace engine
