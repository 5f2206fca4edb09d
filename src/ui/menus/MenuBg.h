#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class UITexture;
}

namespace Module::UI {

// The shared full-screen background behind the menus that ask for it; one at a time, made by the menu system from
// the menu scene's "Bg" template.
class MenuBg : public engine::Component {
public:
    static constexpr const char* TypeName = "MenuBg";
    static constexpr float FadeSeconds = 0.2f;

    // The background created last, or null once it is destroyed.
    static MenuBg* Current();

    engine::UITexture* Texture() const { return texture.Get(); }

    // Fully shown at once; a fade under way is stopped.
    void Show();
    // Faded out over 0.2 s, or at once.
    void Hide(bool immediate = false);
    // Sets the current background's alpha to 0.
    static void Close();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::UITexture> texture;
};

} // namespace Module::UI
