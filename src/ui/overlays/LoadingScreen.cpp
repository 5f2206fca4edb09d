/*
 * Runs the life of the one loading screen, from creation under the UI root to its removal. Show
 * and Transation create it, and only Show fills in the race's details. It leaves through Hide,
 * FadeOut or HideWithTransition, which all end in Hide destroying the object. OnCreate switches
 * the UI root to the loading layout and OnDestroy switches it back, so the layout is restored
 * whichever way the screen goes.
 */
#include "ui/overlays/LoadingScreen.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StaticState.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/UITweens.h"
#include "foundation/utils/HierarchyUtil.h"
#include "ui/menus/MenuAssets.h"
#include "ui/menus/MenuSystem.h"
#include "ui/overlays/UITransition.h"
#include "ui/services/ProgressionServices.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIRootAspect.h"

namespace Module::UI {

namespace {

constexpr int WideScreenTextureHeight = 1400;
constexpr int TextureHeight = 1191;

engine::Ref<LoadingScreen>& Current() {
    static engine::Ref<LoadingScreen> screen;
    // Registered once, on the first call, because static locals are initialized a single time.
    [[maybe_unused]] static const bool resetRegistered = engine::StaticState::AddReset([] { screen = nullptr; });
    return screen;
}

} // namespace

LoadingScreen* LoadingScreen::current() {
    return Current().Get();
}

// Does not look for an existing screen; Show and Transation test current() before calling it. On
// failure it logs and returns null, and they carry on without a screen.
LoadingScreen* LoadingScreen::Create() {
    MenuSystem* menus = MenuSystem::Instance();
    engine::Transform* root = menus ? menus->RootTransform() : nullptr;
    const engine::Prefab* prefab = MenuAssets::Instance().GetLoadingScreen();
    if (root == nullptr || prefab == nullptr) {
        engine::Log::Warning("LoadingScreen: no {}; the race loads without a loading screen",
                             root == nullptr ? "UI root" : "loading-screen template");
        return nullptr;
    }
    LoadingScreen& created = OstrelLib::Utils::HierarchyUtil::Create<LoadingScreen>(*prefab, root);
    Current() = &created;
    return &created;
}

void LoadingScreen::Show() {
    if (current() != nullptr) {
        return;
    }
    if (LoadingScreen* created = Create()) {
        created->SetModeVals();
    }
}

void LoadingScreen::Hide() {
    if (LoadingScreen* screen = current()) {
        engine::Destroy(&screen->GetSceneObject());
    }
}

void LoadingScreen::FadeOut() {
    LoadingScreen* screen = current();
    if (screen == nullptr) {
        return;
    }
    engine::UIPanel* screenPanel = screen->panel.Get();
    // Without a panel there is nothing to fade, so the screen goes at once.
    if (screenPanel == nullptr) {
        Hide();
        return;
    }
    engine::UITweens::Alpha(*screenPanel, 0.0f, FadeOutSeconds).OnComplete([] { Hide(); });
}

void LoadingScreen::Transation() {
    if (current() == nullptr) {
        Create();
    }
    // Scheduled whether the screen was created here or existed already. The screen may have been
    // removed during the 3 s, so the callback looks it up again instead of keeping a pointer.
    engine::Tweens::DelayedCall(TransitionHideDelay, [] {
        if (current() != nullptr) {
            HideWithTransition();
        }
    });
}

void LoadingScreen::HideWithTransition() {
    LoadingScreen* screen = current();
    // isHiding stops a second call from starting another transition while the first still runs.
    if (screen == nullptr || screen->isHiding) {
        return;
    }
    screen->isHiding = true;
    if (UITransition* transition = UITransition::Instance()) {
        transition->LongTransaction([] { UIRootAspect::ResetAspect(); }, [] { Hide(); });
    } else {
        // Without a transition the same two steps run at once, in the same order: layout first,
        // then removal.
        UIRootAspect::ResetAspect();
        Hide();
    }
}

void LoadingScreen::SetModeVals() {
    UiProgressionServices::Current().SetEventInfo(GetSceneObject());
}

void LoadingScreen::OnCreate() {
    UIRootAspect::SetLoading();
    if (auto* texture = GetSceneObject().FindInChildren<engine::UITexture>(true)) {
        // At 22:9 the first texture found gets height 1400, at any other ratio 1191.
        const bool wide = UIRootAspect::GetAspectRatio() == UIRootAspect::AspectRatio::R_22_9;
        texture->SetHeight(wide ? WideScreenTextureHeight : TextureHeight);
    }
    // Kept for FadeOut, which hides without a fade if this is null.
    panel = GetSceneObject().GetComponent<engine::UIPanel>();
    UIOstrelButton::Clear();
}

void LoadingScreen::OnDestroy() {
    if (current() == this) {
        isHiding = false;
        Current() = nullptr;
    }
    // HideWithTransition has already reset the layout by now, but Hide and FadeOut have not, so it
    // is done here for them.
    UIRootAspect::ResetAspect();
}

} // namespace Module::UI
