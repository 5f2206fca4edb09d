/*
 * Runs the stack of open menus: opening treats the menu on top, pushes the new one and plays its
 * show tween, and closing pops the top and gives the screen back to the one below. The stack holds
 * references that turn empty when a menu is destroyed elsewhere, so it is pruned before it is
 * read. Opening and delayed showing are coroutines, which test their references again after each
 * wait. The same component drives the shared background, the back key, the busy test and the menu
 * sounds.
 */
#include "ui/menus/MenuSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/StaticState.h"
#include "engine/input/Input.h"
#include "engine/tasks/Awaiters.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "ui/menus/Menu.h"
#include "ui/menus/MenuBg.h"
#include "ui/overlays/PopupBase.h"
#include "ui/services/HudServices.h"
#include "ui/services/OnlineServices.h"
#include "ui/services/ProgressionServices.h"
#include "ui/services/StoreServices.h"
#include "ui/widgets/TutorialHost.h"
#include "ui/widgets/UIOstrelButton.h"

#include <algorithm>
#include <exception>

namespace Module::UI {

namespace {

constexpr const char* PlexusTag = "Plexus";

struct SharedState {
    engine::Ref<MenuSystem> instance;
    bool isPlaying = false;
};

// The play flag lives here rather than in the component, so it can be read and set with no menu
// system present; a static state reset clears both fields.
SharedState& Shared() {
    static SharedState state;
    [[maybe_unused]] static const bool resetRegistered = engine::StaticState::AddReset([] { state = {}; });
    return state;
}

engine::DelayType WaitClock(const Menu& menu) {
    return menu.IgnoreTimeScale ? engine::DelayType::Unscaled : engine::DelayType::Scaled;
}

} // namespace

MenuSystem* MenuSystem::Instance() {
    return Shared().instance.Get();
}

bool MenuSystem::IsPlaying() {
    return Shared().isPlaying;
}

void MenuSystem::SetIsPlaying(bool value) {
    Shared().isPlaying = value;
}

void MenuSystem::OnCreate() {
    // The first live instance keeps the slot; a later one still sets itself up but is not returned
    // by Instance.
    if (!Shared().instance) {
        Shared().instance = this;
    }
    root = GetSceneObject().FindInChildren<engine::UIRoot>(true);
    SoundSettings();
    PlayerLoopMono::OnCreate();
}

void MenuSystem::OnDestroy() {
    if (Shared().instance == this) {
        Shared().instance = nullptr;
    }
    PlayerLoopMono::OnDestroy();
}

engine::Transform* MenuSystem::RootTransform() const {
    engine::UIRoot* uiRoot = root.Get();
    return uiRoot ? &uiRoot->GetTransform() : nullptr;
}

// Removes the entries whose menu has been destroyed and keeps the order of the rest, so back() and
// the size describe live menus.
void MenuSystem::PruneStack() {
    std::erase_if(menuStack, [](const engine::Ref<Menu>& menu) { return !menu; });
}

bool MenuSystem::IsStacked(const Menu* menu) const {
    return std::any_of(menuStack.begin(), menuStack.end(),
                       [menu](const engine::Ref<Menu>& stacked) { return stacked.Get() == menu; });
}

Menu* MenuSystem::GetTopMenu() {
    PruneStack();
    return menuStack.empty() ? nullptr : menuStack.back().Get();
}

int MenuSystem::GetMenuCount() {
    PruneStack();
    return static_cast<int>(menuStack.size());
}

Menu* MenuSystem::GetPrevMenu() {
    PruneStack();
    return menuStack.size() < 2 ? nullptr : menuStack[menuStack.size() - 2].Get();
}

// A null menu, or one already on the stack, is ignored, so a menu is never stacked twice. The
// steps are ordered: the old top is treated, the new menu is pushed, the car camera is set, the
// delay passes, then the tween and the background start.
engine::Task<void> MenuSystem::OpenMenu(Menu* instance, float showDelay) {
    PruneStack();
    if (instance == nullptr || IsStacked(instance)) {
        co_return;
    }
    // The waits below can outlast the menu, so it is held by a reference that can be tested after
    // each of them.
    const engine::Ref<Menu> opening = instance;
    try {
        if (Menu* top = GetTopMenu()) {
            co_await TreatTopMenu(*top, *opening);
        }
        if (!opening) {
            co_return;
        }
        // Pushed only after the old top is dealt with, because TreatTopMenu takes GetTopMenu to be
        // the menu beneath the one it closed.
        menuStack.push_back(opening);
        if (!opening->RenderCarStayAsIs) {
            Set3DCameraRenderingState(opening->RenderCar, true);
        }
        if (showDelay > 0.0f) {
            co_await engine::Delay(showDelay, WaitClock(*opening), opening->Cts());
        }
        if (Menu* shown = opening.Get()) {
            // With a duration of 0 and a panel there is nothing to play, so the alpha is set
            // directly; all other menus go through RestartTween.
            if (shown->AnimDuration != 0.0f || !shown->Panel) {
                shown->RestartTween();
            } else {
                shown->Panel->SetAlpha(1.0f);
            }
            ShowHideBg(shown);
        }
    } catch (const std::exception&) {
        // A cancelled wait (the menu went while it opened) or any other failure ends the open quietly.
    }
}

// Closes, hides or merely blocks the old top; CloseTopMenu wins when both flags are set. With A
// and B stacked and a closing menu C opening, B is closed, A is blocked, and the caller then
// pushes C, leaving A and C.
engine::Task<void> MenuSystem::TreatTopMenu(Menu& top, const Menu& opening) {
    engine::Ref<Menu> covered = &top;
    if (opening.CloseTopMenu) {
        co_await top.CloseSelfAsync();
        if (Menu* below = GetTopMenu()) {
            // CloseMenu can make the menu below interactive, but here another menu is about to
            // cover it.
            below->SetInteractable(false);
        }
    } else if (opening.HideTopMenu) {
        // The old menu hides smoothly only if the new one has a show tween.
        co_await top.HideInstance(opening.AnimDuration > 0.0f);
        if (Menu* hidden = covered.Get()) {
            hidden->SetInteractable(false);
        }
    } else {
        top.SetInteractable(false);
    }
}

void MenuSystem::CloseMenu(Menu* menu, bool openPrevious) {
    PruneStack();
    // Only the top menu can be closed; a call for one further down changes nothing.
    if (menu == nullptr || menuStack.empty() || menuStack.back().Get() != menu) {
        return;
    }
    PopAndDestroy();
    if (Menu* below = GetTopMenu()) {
        // With openPrevious the menu below is shown again through ShowInstance; otherwise it only
        // gets its input back.
        if (openPrevious) {
            below->ShowInstance();
            return;
        }
        below->SetInteractable(true);
    }
    HideBg(menu);
}

// The stack must not be empty. The entry leaves the stack before the menu is destroyed, so code
// run by the destruction already sees the new top.
void MenuSystem::PopAndDestroy() {
    Menu* top = menuStack.back().Get();
    menuStack.pop_back();
    if (top) {
        top->DestroyInstance();
    }
}

void MenuSystem::ShowTopMenu(float showDelay) {
    ShowTopMenuAsync(showDelay).Forget();
}

engine::Task<void> MenuSystem::ShowTopMenuAsync(float showDelay) {
    engine::Ref<Menu> top = GetTopMenu();
    if (!top) {
        co_return;
    }
    try {
        // This wait runs on scaled time, whatever the menu's IgnoreTimeScale says, and ends early
        // when the menu's token is cancelled.
        co_await engine::Delay(showDelay, engine::DelayType::Scaled, top->Cts());
        if (Menu* live = top.Get(); live && live->Panel) {
            live->RestartTween();
        }
    } catch (const std::exception&) {
        // The menu went while it waited.
    }
}

// Pops the menus straight off the stack without CloseMenu, so none of those underneath is shown
// again on the way down.
void MenuSystem::DestroyAll() {
    UiHudServices::Current().CloseCounter();
    TutorialHost::Close();
    PruneStack();
    while (!menuStack.empty()) {
        PopAndDestroy();
    }
}

void MenuSystem::CloseExceptMainMenu() {
    PruneStack();
    // The bottom entry is taken to be the main menu: with three stacked menus and a main menu
    // present two are popped, without one all three go.
    const std::size_t keep = UiOnlineServices::Current().MainMenuExists() ? 1 : 0;
    while (menuStack.size() > keep) {
        PopAndDestroy();
    }
}

engine::SceneObject* MenuSystem::PlexusEffect() {
    // The tag search runs only while no object is held, so a destroyed effect is looked up afresh.
    if (!_plexus) {
        _plexus = engine::SceneObject::FindWithTag(PlexusTag);
    }
    return _plexus.Get();
}

void MenuSystem::SetPlexusActive(bool active) {
    if (engine::SceneObject* plexus = PlexusEffect()) {
        plexus->SetActive(active);
    }
}

void MenuSystem::CreateMenuBg() {
    if (!bgInstance) {
        if (const engine::Prefab* bgTemplate = MenuAssets::Instance().Bg.Get()) {
            bgInstance = &OstrelLib::Utils::HierarchyUtil::Create<MenuBg>(*bgTemplate, RootTransform());
        }
    }
    if (MenuBg* bg = bgInstance.Get()) {
        bg->Show();
    }
}

void MenuSystem::ShowHideBg(Menu* menu) {
    if (menu == nullptr) {
        return;
    }
    // RenderCar overrides HasBg, since the background would cover the car scene.
    if (!menu->HasBg || menu->RenderCar) {
        HideBg(menu);
        return;
    }
    CreateMenuBg();
    SetPlexusActive(true);
}

void MenuSystem::HideBg(Menu* menu) {
    SetPlexusActive(false);
    MenuBg* bg = bgInstance.Get();
    // An overlay leaves the background alone, because the menu under it stays visible.
    if (bg && menu && (menu->HideTopMenu || menu->CloseTopMenu)) {
        bg->Hide(false);
    }
}

void MenuSystem::HideBgImmediately() {
    SetPlexusActive(false);
    if (MenuBg* bg = bgInstance.Get()) {
        bg->Hide(true);
    }
}

void MenuSystem::DestroyBg() {
    SetPlexusActive(false);
    if (MenuBg* bg = bgInstance.Get()) {
        engine::Destroy(&bg->GetSceneObject());
    }
    // With the reference cleared, the next CreateMenuBg builds a new background from the template.
    bgInstance = nullptr;
}

void MenuSystem::OnUpdate() {
    if (engine::Input::GetKeyDown(engine::Key::Escape)) {
        OnBackPressed();
    }
}

void MenuSystem::OnBackPressed() {
    if (BackButtonActive()) {
        if (Menu* top = GetTopMenu()) {
            top->OnBackPressed();
        }
    }
}

// A press is dropped while buttons are locked, a popup, popup sequence or ad is up, or the play
// flag is set.
bool MenuSystem::BackButtonActive() {
    if (UIOstrelButton::Locked || PopupBase::Active() || UiProgressionServices::Current().PopupSequenceMenuExists() ||
        UiStoreServices::Current().AdShowing()) {
        return false;
    }
    return !IsPlaying();
}

bool MenuSystem::AnyStackedMenuBusy() {
    MenuSystem* system = Instance();
    if (!system) {
        return false;
    }
    // Pruning first lets the test below dereference every entry without a null check.
    system->PruneStack();
    const auto& stack = system->menuStack;
    return std::any_of(stack.rbegin(), stack.rend(),
                       [](const engine::Ref<Menu>& menu) { return menu->IsTweening() || menu->IsPopup; });
}

// True while a popup, tutorial, purchase or ad is active, or a stacked menu is tweening or counts
// as a popup. An exception from one of these checks counts as not busy, so a failing service
// cannot hold up the caller.
bool MenuSystem::WaitForAction() {
    try {
        if (PopupBase::Active()) {
            return true;
        }
        if (TutorialHost::current) {
            return true;
        }
        if (UiStoreServices::Current().IsPurchasing() || UiStoreServices::Current().AdShowing()) {
            return true;
        }
        return AnyStackedMenuBusy();
    } catch (const std::exception&) {
        return false;
    }
}

engine::AudioSource* MenuSystem::PlaySound(engine::AudioClip* clip, engine::AudioMixerGroup* mixer, float volume,
                                           float pitch, float delay) {
    return sound.PlaySound(GetSceneObject(), clip, mixer, volume, pitch, delay);
}

engine::AudioSource* MenuSystem::PlayLoopSound(engine::AudioClip* clip, engine::AudioMixerGroup* mixer, float volume,
                                               float pitch, float delay) {
    return sound.PlayLoopSound(GetSceneObject(), clip, mixer, volume, pitch, delay);
}

void MenuSystem::StopLoopSound() {
    sound.StopLoopSound();
}

void MenuSystem::FindAudioSource() {
    sound.FindAudioSource(GetSceneObject());
}

void MenuSystem::SoundSettings() {
    // The reset must precede the search, or it would discard the source just found.
    sound.Reset();
    FindAudioSource();
}

void MenuSystem::ResetSoundSettings() {
    sound.Reset();
}

} // namespace Module::UI
