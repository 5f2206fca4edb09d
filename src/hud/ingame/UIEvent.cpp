/*
 * Runs one badge through a cycle of two cached tweens: Show plays the fade-in with a pop, Close
 * plays the fade-out at once or after a delay, and HideEnded switches the object off and hands the
 * badge to the menu for removal. Each tween is built on first use and kept, so later cycles
 * restart it. `active` lasts until the fade-out starts, while `running` ends already at Close, so
 * value updates stop while the last value is still up. Show does nothing until Initialize has
 * bound a module.
 */
#include "hud/ingame/UIEvent.h"

#include "cars/modules/IUIComboModule.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIRect.h"
#include "hud/controls/OptionalPart.h"
#include "hud/ingame/ComboLabel.h"
#include "hud/ingame/IngameMenu.h"
#include "ui/widgets/UIOstrelLabel.h"

namespace Module::UI {

UIEvent::UIEvent() : label(std::make_unique<ComboLabel>(value)) {}

UIEvent::~UIEvent() = default;

void UIEvent::Deserialize(const engine::Json& data) {
    valuePath = engine::JsonValue(data, "value", valuePath);
}

void UIEvent::OnCreate() {
    // A label set beforehand is kept; otherwise the configured path is tried first, then a search
    // through the children.
    if (!value) {
        value = FindOptionalPart<UIOstrelLabel>(GetSceneObject(), valuePath);
    }
    if (!value) {
        value = GetSceneObject().FindInChildren<UIOstrelLabel>(true);
    }
    fadeContainer = GetSceneObject().GetComponent<engine::UIRect>();
    // Taken before the pop tween can change the scale, because the tween adds to this value and
    // must end exactly on it.
    restScale = GetTransform().LocalScale();
    GetSceneObject().SetActive(false);
    if (engine::UIRect* widget = fadeContainer.Get()) {
        widget->SetAlpha(0.0f);
    }
}

void UIEvent::OnDestroy() {
    // The tween callbacks capture `this` and auto-kill is off, so both must be killed before the
    // badge goes away.
    for (const engine::TweenRef* sequence : {&inSeq, &outSeq}) {
        if (engine::Tween* tween = sequence->Get()) {
            tween->Kill();
        }
    }
}

void UIEvent::Initialize(Cars::IUIComboModule& comboModule) {
    module = &comboModule;
    inited = true;
}

void UIEvent::Hide() {
    fadeContainer = GetSceneObject().GetComponent<engine::UIRect>();
    GetSceneObject().SetActive(false);
}

void UIEvent::SetShowing(float t) {
    if (engine::UIRect* widget = fadeContainer.Get()) {
        widget->SetAlpha(t);
    }
}

void UIEvent::Show() {
    if (!inited) {
        return;
    }
    running = true;
    if (active) {
        return;
    }
    active = true;
    // Both tweens write the same alpha, so a fade-out still playing is rewound before the fade-in
    // starts.
    if (engine::Tween* hiding = outSeq.Get(); hiding != nullptr && hiding->IsPlaying()) {
        hiding->Rewind();
    }
    if (engine::Tween* showing = inSeq.Get()) {
        showing->Restart();
        return;
    }
    // One tween of 0..1 carries both the fade and the pop, so a restart replays them from the same start.
    inSeq = engine::Tweens::To([] { return 0.0f; },
                               [this](float t) {
                                   SetShowing(t);
                                   // Adds to x and y only: with a rest scale of 1 the badge starts
                                   // at 1.6, is at 1.3 halfway and lands on 1.
                                   GetTransform().SetLocalScale(restScale + engine::Vector3(1.0f, 1.0f, 0.0f) *
                                                                                (ShowScaleFrom * (1.0f - t)));
                               },
                               1.0f, ShowSeconds)
                .OnPlay([this] { GetSceneObject().SetActive(true); })
                .SetAutoKill(false)
                .SetTarget(*this);
}

void UIEvent::Close(const std::string& lastVal) {
    running = false;
    if (!active) {
        return;
    }
    if (lastVal.empty()) {
        StartHide();
        return;
    }
    if (UIOstrelLabel* shown = value.Get()) {
        shown->SetTextRaw(lastVal);
    }
    // The badge may be destroyed, already fading or inside a switched-off parent by the time the
    // delay ends, so all three are checked again.
    const engine::Ref<UIEvent> self = this;
    engine::Tweens::DelayedCall(LastValueSeconds, [self] {
        UIEvent* badge = self.Get();
        if (badge != nullptr && badge->active && badge->GetSceneObject().ActiveInHierarchy()) {
            badge->StartHide();
        }
    }).SetTarget(*this);
}

void UIEvent::StartHide() {
    // Cleared when the fade starts, not when it ends, so a Show during the fade gets past its
    // guard and brings the badge back.
    active = false;
    if (engine::Tween* hiding = outSeq.Get()) {
        hiding->Restart();
        return;
    }
    outSeq = engine::Tweens::To([] { return 0.0f; }, [this](float t) { SetShowing(1.0f - t); }, 1.0f, HideSeconds)
                 .SetEase(engine::Ease::OutQuad)
                 .OnComplete([this] { HideEnded(); })
                 .SetAutoKill(false)
                 .SetTarget(*this);
}

void UIEvent::HideEnded() {
    IngameMenu* hud = IngameMenu::Instance();
    if (hud == nullptr) {
        return;
    }
    if (UIOstrelLabel* shown = value.Get()) {
        shown->Clear();
    }
    GetSceneObject().SetActive(false);
    hud->RemoveEvent(*this);
}

void UIEvent::Val2String() {
    if (active && running && module != nullptr) {
        module->ToString(*label);
    }
}

} // namespace Module::UI
