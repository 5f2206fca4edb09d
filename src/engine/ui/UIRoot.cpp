/*
 * Runs a UI tree's work for each frame. Layout steps the components and applies the anchors, then
 * BuildDrawList refreshes the panels and gathers their batches, which CollectUiBatches copies out
 * for the matching camera. The gathered lists and the draw list persist between frames and are
 * rebuilt when a flag or a change counter calls for it. OnEnable enters the root in the shared
 * list, the frame loop and the render system, and OnDisable undoes all three.
 */
#include "engine/ui/UIRoot.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/FrameOrder.h"
#include "engine/time/Time.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIFrameUpdate.h"
#include "engine/ui/UILayoutOrder.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIWidget.h"

#include <algorithm>

namespace engine {

namespace {

// Revisions of every root's draw list come from one count, so no two lists ever share one.
std::uint64_t NextDrawListRevision() {
    static std::uint64_t revisions = 0;
    // Counting starts at 1, so 0 remains the number of a root that has not built a list yet.
    return ++revisions;
}

std::vector<UIRoot*>& Roots() {
    static std::vector<UIRoot*> roots;
    return roots;
}

float ScreenAspect() {
    const int height = Screen::Height();
    return height > 0 ? static_cast<float>(Screen::Width()) / static_cast<float>(height) : 1.0f;
}

} // namespace

void UIRoot::SetManualHeight(int height) {
    manualHeight = std::max(height, 1);
}

// A manual height of 720 on a 1920 by 1080 screen gives 720 * 1.778 = 1280 units.
float UIRoot::ActiveWidth() const {
    return static_cast<float>(manualHeight) * ScreenAspect();
}

// 720 units over 1080 pixels is about 0.667, so a drag of 30 pixels covers 20 units. A screen
// without height counts as one unit per pixel.
float UIRoot::PixelSizeAdjustment() const {
    const int height = Screen::Height();
    return height > 0 ? static_cast<float>(manualHeight) / static_cast<float>(height) : 1.0f;
}

std::array<Vector3, 4> UIRoot::ScreenCorners() const {
    const Vector3 centre = GetTransform().Position();
    const float halfWidth = ActiveWidth() * 0.5f;
    const float halfHeight = static_cast<float>(manualHeight) * 0.5f;
    return {centre + Vector3{-halfWidth, -halfHeight}, centre + Vector3{-halfWidth, halfHeight},
            centre + Vector3{halfWidth, halfHeight}, centre + Vector3{halfWidth, -halfHeight}};
}

std::uint64_t UIRoot::ScreenRevision() const {
    // Each value gets 20 bits of its own: width from bit 40, height from bit 20, manual height
    // from bit 0. The mask keeps a large value from spilling into its neighbour, so the numbers
    // stay distinct for sizes below 1048576.
    const auto part = [](int value) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(value) & 0xFFFFFu);
    };
    return part(Screen::Width()) << 40 | part(Screen::Height()) << 20 | part(manualHeight);
}

void UIRoot::MarkLayoutChangedAbove(const Component& component) {
    if (UIRoot* root = component.GetSceneObject().FindInParents<UIRoot>(true)) {
        root->MarkLayoutChanged();
    }
}

void UIRoot::RefreshLayoutLists() {
    // The flag covers what was reported to this root, while the two counters catch hierarchy and
    // anchor target changes made anywhere.
    if (!layoutChanged && listsOfHierarchy == SceneObject::HierarchyChanges() &&
        listsOfAnchorTargets == UIRect::AnchorTargetChanges()) {
        return;
    }
    layoutChanged = false;
    listsOfHierarchy = SceneObject::HierarchyChanges();
    listsOfAnchorTargets = UIRect::AnchorTargetChanges();
    frameUpdates.clear();
    for (UIFrameUpdate* updatable : GetSceneObject().FindAllInChildren<UIFrameUpdate>()) {
        // The raw interface pointer is stored beside a Ref to the same component, and Layout calls
        // through it only after that Ref has yielded an enabled component.
        if (auto* component = dynamic_cast<Component*>(updatable)) {
            frameUpdates.push_back({component, updatable});
        }
    }
    layoutOrder.clear();
    for (UIRect* rect : UILayoutOrder::Sort(GetSceneObject().FindAllInChildren<UIRect>())) {
        layoutOrder.emplace_back(rect);
    }
}

void UIRoot::Layout(float unscaledDeltaTime) {
    work = {};
    // The stored height starts at 0, so the first layout on a real screen marks every widget
    // found.
    if (Screen::Height() != filledForScreenHeight) {
        // Labels draw their glyphs at the screen's pixels per unit.
        filledForScreenHeight = Screen::Height();
        for (UIWidget* widget : GetSceneObject().FindAllInChildren<UIWidget>()) {
            widget->MarkAsChanged();
        }
    }
    RefreshLayoutLists();
    for (const FrameUpdateEntry& entry : frameUpdates) {
        if (const Component* component = entry.component.Get(); component && component->IsEnabled()) {
            entry.update->UIUpdate(unscaledDeltaTime);
        }
    }
    // The steps may have added, moved or switched what is laid out.
    RefreshLayoutLists();
    for (const Ref<UIRect>& ref : layoutOrder) {
        if (UIRect* rect = ref.Get(); rect && rect->IsEnabled() && rect->RunLayout()) {
            ++work.rectsLaidOut;
        }
    }
}

const UIDrawList& UIRoot::BuildDrawList() {
    // A new panel order needs a new list even if no panel has anything to refresh.
    bool listChanged = panelOrderChanged;
    if (panelOrderChanged) {
        panels.clear();
        for (UIPanel* panel : GetSceneObject().FindAllInChildren<UIPanel>()) {
            if (panel->IsEnabled()) {
                panels.emplace_back(panel);
            }
        }
        // Stable, so panels of equal depth keep the order in which the search found them.
        std::stable_sort(panels.begin(), panels.end(),
                         [](const Ref<UIPanel>& a, const Ref<UIPanel>& b) { return a->Depth() < b->Depth(); });
        panelOrderChanged = false;
    }
    work.panelsBuilt = 0;
    for (const Ref<UIPanel>& panel : panels) {
        // Every active panel gets its Refresh, even after one has reported a change. One change is
        // enough to assemble the whole list again below, from unchanged panels too.
        if (panel && panel->IsActiveAndEnabled() && panel->Refresh()) {
            ++work.panelsBuilt;
            listChanged = true;
        }
    }
    if (listChanged) {
        drawList.Clear();
        for (const Ref<UIPanel>& panel : panels) {
            if (panel && panel->IsActiveAndEnabled()) {
                panel->AppendBatches(drawList);
            }
        }
        drawListRevision = NextDrawListRevision();
    }
    return drawList;
}

void UIRoot::CollectUiBatches(const Camera& camera, std::vector<UiBatch>& batches) {
    const UICamera* events = camera.GetSceneObject().GetComponent<UICamera>();
    // Several roots can be batch sources at once; this match keeps each one's batches out of the
    // other cameras. Batches are appended, so what is already in the vector stays.
    if (events && events->Root() == this) {
        batches.insert(batches.end(), drawList.batches.begin(), drawList.batches.end());
    }
}

const std::vector<UIRoot*>& UIRoot::List() {
    return Roots();
}

UIRoot* UIRoot::First() {
    return Roots().empty() ? nullptr : Roots().front();
}

// Layout goes first so that the batches are built from this frame's positions.
void UIRoot::RunFrame() {
    Layout(Time::UnscaledDeltaTime());
    BuildDrawList();
}

void UIRoot::OnEnable() {
    Roots().push_back(this);
    panelOrderChanged = true;
    // The callback holds a plain pointer to this root, so the subscription must not outlive it;
    // OnDisable ends it by the stored id.
    frameSubscription = FrameLoop::Subscribe(
        FrameStage::Render, [this] { RunFrame(); }, FrameOrder::UiEvents);
    RenderSystem::AddUiBatchSource(*this);
}

void UIRoot::OnDisable() {
    std::erase(Roots(), this);
    FrameLoop::Unsubscribe(frameSubscription);
    frameSubscription = 0;
    RenderSystem::RemoveUiBatchSource(*this);
}

} // namespace engine
