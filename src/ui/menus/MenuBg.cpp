/*
 * Keeps one full-screen texture behind the menus and switches it by alpha alone, so hiding it
 * neither deactivates nor destroys the object. Creation stretches the texture over its parent and
 * registers the component in a static slot, which Current and Close read. A missing texture turns
 * Show, Hide and Close into no-ops.
 */
#include "ui/menus/MenuBg.h"

#include "engine/core/SceneObject.h"
#include "engine/core/StaticState.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/UITweens.h"

namespace Module::UI {

namespace {

engine::Ref<MenuBg>& CurrentSlot() {
    static engine::Ref<MenuBg> current;
    // Registered once, on the first call, so that a static state reset empties the slot.
    [[maybe_unused]] static const bool resetRegistered = engine::StaticState::AddReset([] { current = nullptr; });
    return current;
}

} // namespace

MenuBg* MenuBg::Current() {
    return CurrentSlot().Get();
}

void MenuBg::OnCreate() {
    engine::SceneObject& self = GetSceneObject();
    texture = self.GetComponent<engine::UITexture>();
    if (engine::UITexture* full = texture.Get()) {
        const engine::Transform* parent = self.GetTransform().Parent();
        engine::UIRect* parentRect = parent ? parent->GetSceneObject().GetComponent<engine::UIRect>() : nullptr;
        full->SetAnchor(parentRect, 0.0f, 0.0f, 0.0f, 0.0f);
    }
    CurrentSlot() = this;
}

void MenuBg::OnDestroy() {
    // A newer background may already have taken the slot; destroying the older one must not clear
    // it.
    if (CurrentSlot() == this) {
        CurrentSlot() = nullptr;
    }
}

void MenuBg::Show() {
    if (engine::UITexture* full = texture.Get()) {
        // The kill comes first, or a fade still running would pull the alpha down again after it
        // is set to 1.
        engine::Tweens::Kill(*full);
        full->SetAlpha(1.0f);
    }
}

void MenuBg::Hide(bool immediate) {
    engine::UITexture* full = texture.Get();
    if (!full) {
        return;
    }
    if (immediate) {
        engine::Tweens::Kill(*full);
        full->SetAlpha(0.0f);
    } else {
        engine::UITweens::Alpha(*full, 0.0f, FadeSeconds);
    }
}

void MenuBg::Close() {
    if (MenuBg* current = Current()) {
        if (engine::UITexture* full = current->texture.Get()) {
            full->SetAlpha(0.0f);
        }
    }
}

} // namespace Module::UI
