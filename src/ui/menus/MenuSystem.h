#pragma once

#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "foundation/playerloop/PlayerLoopMono.h"
#include "foundation/playerloop/TickInterfaces.h"
#include "foundation/utils/HierarchyUtil.h"
#include "ui/menus/IngameAssets.h"
#include "ui/menus/MenuAssets.h"
#include "ui/menus/MenuType.h"
#include "ui/sound/AudioCategory.h"
#include "ui/sound/UIAudio.h"
#include "ui/sound/UISoundPlayer.h"

#include <type_traits>
#include <vector>

namespace engine {
class SceneObject;
class Transform;
class UIRoot;
} // namespace engine

namespace Module::UI {

class Menu;
class MenuBg;

// The root of the UI: the stack of open menus (the top is the one the player works with), what happens to the menu
// underneath when one opens or closes, the shared menu background, the 3D car rendering per menu, the back key and
// the busy test. Its one concrete subclass is the game manager; menus reach it through Instance().
class MenuSystem : public OstrelLib::PlayerLoop::PlayerLoopMono, public OstrelLib::PlayerLoop::IUpdate {
public:
    // The first menu system created; null once it is destroyed.
    static MenuSystem* Instance();
    // A menu's show tween is playing (one flag for all menus: the last tween handler to run wins).
    static bool IsPlaying();
    static void SetIsPlaying(bool value);

    // Set by the game manager while a race is paused or a leave prompt is open.
    bool GamePaused = false;

    // Opens a freshly created menu: deals with the menu underneath by the new menu's flags, pushes it, waits the
    // delay and plays its show tween. Nothing for a null or already stacked menu; never fails.
    engine::Task<void> OpenMenu(Menu* instance, float showDelay = 0.0f);
    // Pops and destroys the top menu (nothing for any other), then re-shows or unblocks the one below.
    void CloseMenu(Menu* menu, bool openPrevious = true);
    Menu* GetTopMenu();
    int GetMenuCount();
    // Non-null exactly when a menu lies under the top one.
    Menu* GetPrevMenu();
    // Restarts the top menu's show tween after the delay (game time); never fails.
    void ShowTopMenu(float showDelay);
    // Closes the race countdown and the narrator, then destroys every stacked menu (scene changes).
    void DestroyAll();
    // Destroys stacked menus down to the main menu at the bottom (or all when there is no main menu).
    void CloseExceptMainMenu();

    // The instance of a menu class made from its context's template table, under the UI root. Throws
    // MissingReferenceException when the table has no template of the class; then no table is unloaded.
    template <typename TMenu, typename MType> TMenu& Create();

    // The UI root's transform, under which every menu, the background and the loading screen are created.
    engine::Transform* RootTransform() const;

    // The shared background follows the last menu shown or closed.
    void ShowHideBg(Menu* menu);
    void HideBg(Menu* menu);
    void CreateMenuBg();
    void HideBgImmediately();
    void DestroyBg();
    MenuBg* Background() const { return bgInstance.Get(); }
    // The menu scene's decorative plexus effect (tagged "Plexus"), or null.
    engine::SceneObject* PlexusEffect();

    // The back key: the top menu's back handling when the back button is active.
    void OnBackPressed();
    // False while buttons are locked, an overlay is up, the reward sequence is open, an ad is on screen or a show
    // tween plays.
    bool BackButtonActive();
    // The busy test for callers that want to show something on their own: true means not now.
    static bool WaitForAction();

    // UI sound. The entry of a category in the sound table of the context MType (null when there is none).
    template <typename MType> UIAudio* FindAudio(AudioCategory category);
    // Plays the category's entry when it has a clip and effects are on (or it always plays); the source used, or
    // null when nothing played.
    template <typename MType> engine::AudioSource* PlaySound(AudioCategory category) {
        UIAudio* entry = PlayableAudio<MType>(category);
        return entry ? entry->Play() : nullptr;
    }
    template <typename MType>
    engine::AudioSource* PlaySound(AudioCategory category, float volume, float pitch = 1.0f, float delay = 0.0f) {
        UIAudio* entry = PlayableAudio<MType>(category);
        return entry ? entry->Play(volume, pitch, delay) : nullptr;
    }
    template <typename MType> void PlaySoundDelayed(AudioCategory category, float delay) {
        if (UIAudio* entry = PlayableAudio<MType>(category)) {
            entry->PlayDelayed(delay);
        }
    }
    // A clip once on the one-shot source; a clip repeated within 0.05 s, or at a volume of 0.01 or less, is not
    // played. Answers the one-shot source.
    engine::AudioSource* PlaySound(engine::AudioClip* clip, engine::AudioMixerGroup* mixer, float volume = 1.0f,
                                   float pitch = 1.0f, float delay = 0.0f);
    // A clip on the one looping source, replacing what it played; null when nothing plays.
    engine::AudioSource* PlayLoopSound(engine::AudioClip* clip, engine::AudioMixerGroup* mixer, float volume = 1.0f,
                                       float pitch = 1.0f, float delay = 0.0f);
    void StopLoopSound();
    void FindAudioSource();
    // Forgets the listener and the one-shot source, then finds them again.
    void SoundSettings();
    // Forgets them (the game manager calls it when it is destroyed).
    void ResetSoundSettings();

    // Filled by the game manager.
    virtual bool SFXSoundsActive() = 0;
    virtual void OpenMainMenu() = 0;
    virtual void Set3DCameraRenderingState(bool state, bool changeFinalCam = true) = 0;

    // Every frame (the game manager's update runs it first): the back key.
    void OnUpdate() override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    template <typename MType> UIAudio* PlayableAudio(AudioCategory category) {
        UIAudio* entry = FindAudio<MType>(category);
        return entry && entry->clip && (entry->alwaysPlay || SFXSoundsActive()) ? entry : nullptr;
    }
    engine::Task<void> ShowTopMenuAsync(float showDelay);
    engine::Task<void> TreatTopMenu(Menu& top, const Menu& opening);
    // Drops menus destroyed behind the stack's back (a scene unload), so every entry is a live menu.
    void PruneStack();
    bool IsStacked(const Menu* menu) const;
    void SetPlexusActive(bool active);
    // Pops and destroys the top menu.
    void PopAndDestroy();
    static bool AnyStackedMenuBusy();

    std::vector<engine::Ref<Menu>> menuStack;
    engine::Ref<engine::UIRoot> root;
    engine::Ref<MenuBg> bgInstance;
    engine::Ref<engine::SceneObject> _plexus;
    UISoundPlayer sound;
};

template <typename MType> UIAudio* MenuSystem::FindAudio(AudioCategory category) {
    if constexpr (std::is_same_v<MType, Ingame>) {
        return IngameAssets::Instance().GetSound(category);
    } else {
        return MenuAssets::Instance().GetSound(category);
    }
}

template <typename TMenu, typename MType> TMenu& MenuSystem::Create() {
    static_assert(std::is_same_v<MType, Main> || std::is_same_v<MType, Ingame>);
    const engine::Prefab* prefab = nullptr;
    if constexpr (std::is_same_v<MType, Ingame>) {
        prefab = &IngameAssets::Instance().template GetPrefab<TMenu>();
        MenuAssets::UnloadStatic();
    } else {
        prefab = &MenuAssets::Instance().template GetPrefab<TMenu>();
        IngameAssets::UnloadStatic();
    }
    return OstrelLib::Utils::HierarchyUtil::Create<TMenu>(*prefab, RootTransform());
}

} // namespace Module::UI
