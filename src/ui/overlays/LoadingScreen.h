#pragma once

#include "engine/core/Object.h"
#include "ui/overlays/PopupBase.h"

namespace engine {
class UIPanel;
}

namespace Module::UI {

// The full-screen overlay shown while a race scene loads: it covers the UI, shows the coming race's number, type
// and goals, and switches the UI root to its own layout height while it exists. At most one exists.
class LoadingScreen : public PopupBase {
public:
    static constexpr const char* TypeName = "LoadingScreen";
    static constexpr float FadeOutSeconds = 0.25f;
    static constexpr float TransitionHideDelay = 3.0f;

    // The loading screen on screen, or null.
    static LoadingScreen* current();

    // Creates the loading screen and fills its event panel; nothing when one exists.
    static void Show();
    // Destroys the current loading screen's object.
    static void Hide();
    // Fades the panel out over 0.25 s, then hides.
    static void FadeOut();
    // Shows the screen without the event panel and hides it through a transition 3 s later (real time).
    static void Transation();
    // The long screen transition: at the opaque point the UI root's layout comes back, at the end the screen goes.
    static void HideWithTransition();

    engine::Ref<engine::UIPanel> panel;
    bool isHiding = false;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    // A new loading screen from the menu scene's template under the UI root; null without one.
    static LoadingScreen* Create();
    void SetModeVals();
};

} // namespace Module::UI
