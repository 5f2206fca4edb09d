#pragma once

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Tweens.h"
#include "foundation/utils/HierarchyUtil.h"
#include "ui/menus/Menu.h"
#include "ui/menus/MenuSystem.h"
#include "ui/menus/MenuTemplateList.h"
#include "ui/menus/MenuType.h"

#include <exception>
#include <functional>
#include <type_traits>

namespace Module::UI {

// The base of a menu class (the generic menu of the design, Menu<TMenu, MType>): TMenu is the class itself, so each
// class has one live instance, made from its template in MType's table (Main or Ingame) on its first Show.
//     class MainMenu : public TypedMenu<MainMenu, Main> { ... };
//     MainMenu::Show();  MainMenu::SmoothClose();
template <typename TMenu, typename MType> class TypedMenu : public Menu {
    static_assert(std::is_same_v<MType, Main> || std::is_same_v<MType, Ingame>);

public:
    // The live instance, or null.
    static TMenu* Instance() { return instance.Get(); }
    // The instance exists, is enabled and its object is active in the hierarchy.
    static bool IsActive() { return OstrelLib::Utils::HierarchyUtil::GetActive(Instance()); }

    // Shows the menu class: creates and opens it on the stack the first time, else shows the existing instance
    // again in place. onCreated runs only for a new instance, before its OnCreated. A class without a template
    // throws MissingReferenceException and nothing is shown.
    static void Show(float showDelay = 0.0f, std::function<void()> onCreated = {}) {
        if (TMenu* existing = Instance()) {
            ShowExisting(*existing, showDelay);
            return;
        }
        CreateInstance();
        TMenu* created = Instance();
        if (!created) {
            return;
        }
        if (onCreated) {
            onCreated();
        }
        created->closing = false;
        created->OnCreated();
        OpenAsync(showDelay).Forget();
    }

    // Closes at once: the menu system pops and destroys it when it is the top menu.
    static void Close(bool openPrevious = true) {
        if (TMenu* menu = Instance()) {
            menu->closing = true;
            if (MenuSystem* system = MenuSystem::Instance()) {
                system->CloseMenu(menu, openPrevious);
            }
        }
    }

    // Plays the show tween back, closes, and runs onClose once the instance is gone. Ignored while closing.
    static void SmoothClose(std::function<void()> onClose = {}, bool openPrevious = false) {
        TMenu* menu = Instance();
        if (!menu) {
            if (onClose) {
                onClose();
            }
            engine::Log::Error("Trying to close menu {} but Instance is null",
                               MenuTemplateList::FullName(typeid(TMenu)));
            return;
        }
        if (menu->closing) {
            return;
        }
        menu->SetInteractable(false);
        CloseAsync(std::move(onClose), openPrevious).Forget();
    }

    // Hides the instance; it stays on the stack.
    static void Hide(bool smooth = true) {
        if (TMenu* menu = Instance()) {
            menu->closing = true;
            menu->HideInstance(smooth).Forget();
        }
    }

    engine::SceneObject* Create(float showDelay = 0.0f) override {
        try {
            Show(showDelay);
        } catch (const std::exception& error) {
            engine::Log::Error("{}", error.what());
        }
        TMenu* menu = Instance();
        return menu ? &menu->GetSceneObject() : nullptr;
    }

    Menu* ClassInstance() const override { return Instance(); }

    void CloseSelf(bool openPrev) override {
        if (Instance()) {
            Close(openPrev);
        }
    }

    bool IsIngame() const override { return std::is_same_v<MType, Ingame>; }

    // Ignored while the menu is blocked; otherwise, when the back button is active and the menu is not closing,
    // closes it smoothly and shows the menu underneath again.
    void OnBackPressed() override {
        if (BackPressCloses()) {
            SmoothClose({}, true);
        }
    }

private:
    static void CreateInstance() {
        MenuSystem* system = MenuSystem::Instance();
        if (!system) {
            engine::Log::Error("No menu system to create menu {} under", MenuTemplateList::FullName(typeid(TMenu)));
            return;
        }
        TMenu& created = system->template Create<TMenu, MType>();
        instance = &created;
        created.PrepareCreated();
    }

    static void ShowExisting(TMenu& menu, float showDelay) {
        menu.closing = false;
        if (showDelay <= 0.0f) {
            menu.ShowInstance();
            menu.OnShown();
            return;
        }
        engine::Tweens::DelayedCall(
            showDelay,
            [] {
                if (TMenu* live = Instance()) {
                    live->ShowInstance();
                    live->OnShown();
                }
            },
            menu.IgnoreTimeScale)
            .SetTarget(menu);
    }

    static engine::Task<void> OpenAsync(float showDelay) {
        engine::Ref<TMenu> menu = Instance();
        MenuSystem* system = MenuSystem::Instance();
        if (!menu || !system) {
            co_return;
        }
        co_await system->OpenMenu(menu.Get(), showDelay);
        if (TMenu* live = menu.Get()) {
            live->OnShown();
        }
    }

    static engine::Task<void> CloseAsync(std::function<void()> onClose, bool openPrevious) {
        TMenu* menu = Instance();
        if (!menu) {
            co_return;
        }
        menu->closing = true;
        co_await menu->SmoothRewind();
        Close(openPrevious);
        while (Instance()) {
            co_await engine::NextFrame();
        }
        if (onClose) {
            onClose();
        }
    }

    static inline engine::Ref<TMenu> instance;
};

} // namespace Module::UI
