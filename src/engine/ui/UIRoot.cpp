#include "engine/ui/UIRoot.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/FrameOrder.h"
#include "engine/time/Time.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIFrameUpdate.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIWidget.h"

#include <algorithm>

namespace engine {

namespace {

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

float UIRoot::ActiveWidth() const {
    return static_cast<float>(manualHeight) * ScreenAspect();
}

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

void UIRoot::Layout(float unscaledDeltaTime) {
    if (Screen::Height() != filledForScreenHeight) {
        // Labels draw their glyphs at the screen's pixels per unit.
        filledForScreenHeight = Screen::Height();
        for (UIWidget* widget : GetSceneObject().FindAllInChildren<UIWidget>()) {
            widget->MarkAsChanged();
        }
    }
    for (UIFrameUpdate* updatable : GetSceneObject().FindAllInChildren<UIFrameUpdate>()) {
        if (auto* component = dynamic_cast<Component*>(updatable); component && component->IsEnabled()) {
            updatable->UIUpdate(unscaledDeltaTime);
        }
    }
    // Hierarchy order: a parent's anchors are applied before its children read its corners.
    for (UIRect* rect : GetSceneObject().FindAllInChildren<UIRect>()) {
        if (rect->IsEnabled()) {
            rect->RunLayout();
        }
    }
}

const UIDrawList& UIRoot::BuildDrawList() {
    if (panelOrderChanged) {
        panels.clear();
        for (UIPanel* panel : GetSceneObject().FindAllInChildren<UIPanel>()) {
            if (panel->IsEnabled()) {
                panels.emplace_back(panel);
            }
        }
        std::stable_sort(panels.begin(), panels.end(),
                         [](const Ref<UIPanel>& a, const Ref<UIPanel>& b) { return a->Depth() < b->Depth(); });
        panelOrderChanged = false;
    }
    drawList.Clear();
    for (const Ref<UIPanel>& panel : panels) {
        if (panel && panel->IsActiveAndEnabled()) {
            panel->Draw(drawList);
        }
    }
    return drawList;
}

void UIRoot::CollectUiBatches(const Camera& camera, std::vector<UiBatch>& batches) {
    const UICamera* events = camera.GetSceneObject().GetComponent<UICamera>();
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

void UIRoot::RunFrame() {
    Layout(Time::UnscaledDeltaTime());
    BuildDrawList();
}

void UIRoot::OnEnable() {
    Roots().push_back(this);
    panelOrderChanged = true;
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
