/*
 * Scales a container between nothing and its full size with one reusable tween, and forwards
 * button calls to the button inside. OnCreate builds the tween paused; Show restarts it, Hide
 * plays it backwards or rewinds it, and OnDestroy kills it, all of them reaching it through the
 * container as its target. isVisible keeps repeated calls from replaying the animation.
 */
#include "ui/widgets/UIFloatingButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "ui/widgets/UIHighlightButton.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIPriceTag.h"

namespace Module::UI {

namespace {

constexpr float PopSeconds = 0.2f;

} // namespace

UIOstrelButton* UIFloatingButton::Button() {
    // Looked up on first use, and again as long as nothing was found, so the forwarding methods do
    // not depend on OnCreate having run.
    if (!_button) {
        _button = GetSceneObject().FindInChildren<UIOstrelButton>(true);
    }
    return _button.Get();
}

void UIFloatingButton::OnCreate() {
    if (!container) {
        container = &GetTransform();
    }
    isVisible = false;
    engine::Transform* target = container.Get();
    // Written as a tween to zero; From() below turns it round, so that playing forward grows the
    // container from zero to the scale it has now.
    auto& tween = engine::Tweens::To([target] { return target->LocalScale(); },
                                     [target](engine::Vector3 value) { target->SetLocalScale(value); },
                                     engine::Vector3{0.0f, 0.0f, 0.0f}, PopSeconds);
    tween.SetEase(engine::Ease::OutBack);
    // Show and Hide use the same tween again and again, so it has to survive reaching its end.
    tween.SetAutoKill(false);
    tween.SetTarget(*target);
    tween.From();
    tween.Pause();
    if (UIOstrelButton* button = Button()) {
        if (button->priceTag) {
            engine::Ref<UIOstrelButton> inner(button);
            tween.OnUpdate([inner] {
                if (UIOstrelButton* owner = inner.Get(); owner && owner->priceTag) {
                    owner->priceTag->UpdateAnchors();
                }
            });
        }
        button->SetActive(true);
    }
    showTween = tween;
}

void UIFloatingButton::OnDestroy() {
    if (engine::Transform* target = container.Get()) {
        engine::Tweens::Kill(*target);
    }
}

void UIFloatingButton::Show(const engine::Vector3& position) {
    if (engine::Transform* target = container.Get()) {
        // A button already visible is moved as well, but Show() then returns without popping it up
        // again.
        target->SetPosition(position);
    }
    Show();
}

void UIFloatingButton::Show() {
    if (isVisible) {
        return;
    }
    isVisible = true;
    if (engine::Transform* target = container.Get()) {
        engine::Tweens::Restart(*target);
    }
}

void UIFloatingButton::Hide(bool smooth) {
    if (!isVisible) {
        return;
    }
    if (engine::Transform* target = container.Get()) {
        if (smooth) {
            engine::Tweens::PlayBackwards(*target);
        } else {
            engine::Tweens::Rewind(*target);
        }
    }
    // Cleared at once, so a Show during the shrinking starts the pop-up afresh.
    isVisible = false;
}

void UIFloatingButton::AddListener(const Callback<>& onClick) {
    if (UIOstrelButton* button = Button()) {
        button->AddListener(onClick);
    }
}

void UIFloatingButton::RemoveListener(const Callback<>& onClick) {
    if (UIOstrelButton* button = Button()) {
        button->RemoveListener(onClick);
    }
}

void UIFloatingButton::SetInteractable(bool interactable) {
    if (UIOstrelButton* button = Button()) {
        button->SetInteractable(interactable);
    }
}

void UIFloatingButton::SetIngamePrice(FundType type, int amount) {
    if (UIOstrelButton* button = Button()) {
        button->SetIngamePrice(type, amount);
    }
}

void UIFloatingButton::SetIngamePrice(const IPurchasable& purchasable) {
    if (UIOstrelButton* button = Button()) {
        button->SetIngamePrice(purchasable);
    }
}

void UIFloatingButton::SetRealPrice(const std::string& storePrice) {
    if (UIOstrelButton* button = Button()) {
        button->SetRealPrice(storePrice);
    }
}

void UIFloatingButton::HidePriceTag() {
    if (UIOstrelButton* button = Button()) {
        button->HidePriceTag();
    }
}

void UIFloatingButton::PlaySound() {
    if (UIOstrelButton* button = Button()) {
        button->PlaySound();
    }
}

UIHighlightButton* UIFloatingButton::GetHighlightButton() {
    // The cast gives null for a missing button as well as for one of another type, so ActionDone
    // does nothing in both cases.
    return dynamic_cast<UIHighlightButton*>(Button());
}

void UIFloatingButton::ActionDone() {
    if (UIHighlightButton* button = GetHighlightButton()) {
        button->ActionDone();
    }
}

} // namespace Module::UI
