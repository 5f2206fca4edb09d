/*
 * Shows one shared cover over the UI while something slow runs. Show, ShowOnlyText and Cover all
 * go through Prepare, which reuses the current cover or creates it from its template; the first
 * two then set text, indicator and fade through SetContent. An automatic hide is a delayed call
 * with a fixed id, so later calls can cancel it without holding a reference. Hide cancels those
 * calls and destroys the object, and OnDestroy clears the shared reference.
 */
#include "ui/overlays/LoadingCover.h"

#include "engine/core/JsonRead.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StaticState.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UITweens.h"
#include "foundation/utils/HierarchyUtil.h"
#include "ui/menus/MenuAssets.h"
#include "ui/menus/MenuSystem.h"
#include "ui/widgets/UIHighlightButton.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <exception>
#include <stdexcept>

namespace Module::UI {

namespace {

engine::Ref<LoadingCover>& Current() {
    static engine::Ref<LoadingCover> cover;
    // A static local is initialized once, so the reset is registered on the first call only. The
    // lambda can name cover without a capture because cover is static.
    [[maybe_unused]] static const bool resetRegistered = engine::StaticState::AddReset([] { cover = nullptr; });
    return cover;
}

} // namespace

LoadingCover* LoadingCover::current() {
    return Current().Get();
}

void LoadingCover::Deserialize(const engine::Json& data) {
    // The base class reads its own template data first.
    PopupBase::Deserialize(data);
    indicatorPath = engine::JsonValue(data, "indicator", indicatorPath);
    messagePath = engine::JsonValue(data, "message", messagePath);
}

void LoadingCover::OnCreate() {
    engine::Transform& self = GetTransform();
    // Parts that are already set are kept; otherwise they are looked up by path. A child that is
    // not found leaves the reference null, which SetContent accepts for the indicator but not for
    // the message.
    if (!loadingIndicator) {
        if (engine::Transform* indicator = self.Find(indicatorPath)) {
            loadingIndicator = &indicator->GetSceneObject();
        }
    }
    if (!message) {
        if (engine::Transform* label = self.Find(messagePath)) {
            message = label->GetSceneObject().GetComponent<UIOstrelLabel>();
        }
    }
}

void LoadingCover::OnEnable() {
    PopupBase::OnEnable();
    // Drops the hovered, selected and controller targets, so a widget chosen before the cover came
    // up does not keep the focus beneath it.
    engine::UICamera::SetHoveredObject(nullptr);
    engine::UICamera::SetSelectedObject(nullptr);
    engine::UICamera::SetControllerNavigationObject(nullptr);
}

void LoadingCover::OnDestroy() {
    // Only the registered cover clears the reference, so a late destruction cannot unregister a
    // newer one.
    if (current() == this) {
        Current() = nullptr;
    }
    if (engine::Tween* tween = fade.Get()) {
        tween->Kill();
    }
}

LoadingCover& LoadingCover::Prepare() {
    if (current() == nullptr) {
        MenuSystem* menus = MenuSystem::Instance();
        engine::Transform* root = menus ? menus->RootTransform() : nullptr;
        const engine::Prefab* prefab = MenuAssets::Instance().LoadingCoverPrefab.Get();
        if (root == nullptr || prefab == nullptr) {
            // Show swallows this exception, while ShowOnlyText and Cover let it reach their
            // caller.
            throw std::runtime_error(root == nullptr ? "no UI root holds the loading cover"
                                                     : "the loading cover has no template");
        }
        Current() = &OstrelLib::Utils::HierarchyUtil::Create<LoadingCover>(*prefab, root);
    }
    LoadingCover& cover = *current();
    if (!cover.panel) {
        cover.panel = cover.GetSceneObject().GetComponent<engine::UIPanel>();
    }
    return cover;
}

void LoadingCover::SetContent(const std::string& text, bool showLoadingIndicator) {
    if (engine::SceneObject* indicator = loadingIndicator.Get()) {
        indicator->SetActive(showLoadingIndicator);
    }
    if (engine::UIPanel* coverPanel = panel.Get()) {
        // The first call takes the template's own alpha as the target: with 0.8 the panel drops to
        // 0 and fades to 0.8 in 0.15 s. The tween is kept, so a later call can replay it, which
        // happens only if the panel is fully transparent; a visible cover changes its text without
        // flickering.
        if (!fade) {
            const float alpha = coverPanel->Alpha();
            coverPanel->SetAlpha(0.0f);
            fade = engine::UITweens::Alpha(*coverPanel, alpha, FadeSeconds).SetAutoKill(false).SetTarget(*this);
        } else if (coverPanel->Alpha() == 0.0f) {
            fade->Restart();
        }
    }
    UIOstrelLabel* label = message.Get();
    if (label == nullptr) {
        throw std::runtime_error("the loading cover has no message label");
    }
    label->SetText(text);
}

void LoadingCover::Show(const std::string& text, float hideAutoAfter) {
    try {
        // Cancels the hide scheduled by an earlier Show, which would otherwise remove the cover in
        // the middle of the new wait. A hideAutoAfter of 0 or less leaves the cover up until Hide
        // is called.
        engine::Tweens::Kill(AutoHideTweenId);
        UIHighlightButton::Close(false);
        Prepare().SetContent(text, true);
        if (hideAutoAfter > 0.0f) {
            engine::Tweens::DelayedCall(hideAutoAfter, [] { Hide(); }).SetId(AutoHideTweenId);
        }
    } catch (const std::exception&) {
        // A cover that cannot be shown leaves the screen as it is; the caller goes on regardless.
    }
}

engine::Task<void> LoadingCover::ShowAsync(const std::string& text, float autohide) {
    Show(text, autohide);
    // 160 ms is slightly more than the 0.15 s fade, so at normal game speed the cover is in place
    // before the caller begins its slow work.
    co_await engine::DelayMs(ShowAsyncWaitMs, engine::DelayType::Unscaled);
}

void LoadingCover::ShowOnlyText(const std::string& text, float hideAutoAfter) {
    UIHighlightButton::Close(false);
    Prepare().SetContent(text, false);
    if (hideAutoAfter > 0.0f) {
        engine::Tweens::DelayedCall(hideAutoAfter, [] { Hide(); }).SetId(TextAutoHideTweenId);
    }
}

void LoadingCover::Cover() {
    LoadingCover& cover = Prepare();
    // Sets the opacity directly instead of fading; a missing panel or label is skipped here.
    if (engine::UIPanel* coverPanel = cover.panel.Get()) {
        coverPanel->SetAlpha(1.0f);
    }
    if (UIOstrelLabel* label = cover.message.Get()) {
        label->SetTextRaw(std::string());
    }
}

void LoadingCover::Hide() {
    // Both delayed calls are cancelled before the test for a cover, so they are cleared even when
    // none exists.
    engine::Tweens::Kill(AutoHideTweenId);
    engine::Tweens::Kill(TextAutoHideTweenId);
    LoadingCover* cover = current();
    if (cover == nullptr) {
        return;
    }
    if (engine::Tween* tween = cover->fade.Get()) {
        tween->Kill();
    }
    engine::Destroy(&cover->GetSceneObject());
}

} // namespace Module::UI
