/*
 * Animates an overlay of two bars under one panel, by tweening either the bars' vertical scale for
 * letter boxes or the panel's alpha for fades and flashes. Each effect first sets colour, bar
 * layout and alpha at once, then starts its tween through BarTween, AlphaTween or AlphaFrom. The
 * letter boxes run under letterBoxId and the in-game flashes under ingameAnimID, which lets a
 * later call stop them. The two layouts share the same bars, so an effect has to choose FullCover
 * or BarsOn before it animates.
 */
#include "ui/overlays/UITransition.h"

#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/JsonVectors.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/UITweens.h"
#include "ui/widgets/TemplatePart.h"

#include <utility>

namespace {

engine::Ref<UITransition> cached;

} // namespace

UITransition* UITransition::Instance() {
    // An empty result is not final: the search runs again on the next call until an overlay is
    // found.
    if (!cached) {
        cached = engine::SceneObject::FindObjectOfType<UITransition>();
    }
    return cached.Get();
}

void UITransition::Deserialize(const engine::Json& data) {
    topPath = engine::JsonValue(data, "top", topPath);
    bottomPath = engine::JsonValue(data, "bottom", bottomPath);
    green = engine::ReadColor(data, "green", green);
}

void UITransition::OnCreate() {
    Panel();
    // A bar that is already assigned is kept; the path is searched only for an empty one.
    if (!top) {
        top = Module::UI::FindTemplatePart<engine::UITexture>(GetSceneObject(), topPath);
    }
    if (!bottom) {
        bottom = Module::UI::FindTemplatePart<engine::UITexture>(GetSceneObject(), bottomPath);
    }
    // Ids assigned before creation do not last, since both are set again here.
    ingameAnimID = 900;
    letterBoxId = 901;
}

void UITransition::ShowLetterBoxes(float duration) {
    Kill(letterBoxId);
    Kill(ingameAnimID);
    Reset();
    SetBarColour(engine::Color::Black());
    BarsOn();
    // The tween starts from the current height, so zeroing it first makes the bars grow from 0 to
    // 1.
    SetBarHeight(0.0f);
    Panel()->SetAlpha(1.0f);
    BarTween(1.0f, duration);
}

// The height is left alone on purpose of continuity: bars caught at 0.6 by an interrupted show
// shrink from 0.6 to 0.
void UITransition::HideLetterBoxes(float duration) {
    Kill(letterBoxId);
    Kill(ingameAnimID);
    SetBarColour(engine::Color::Black());
    BarsOn();
    Panel()->SetAlpha(1.0f);
    BarTween(0.0f, duration);
}

void UITransition::OpenLetterBoxes(bool completelly, float duration, float delay) {
    Kill(letterBoxId);
    Kill(ingameAnimID);
    Reset();
    SetBarColour(engine::Color::Black());
    BarsOn();
    Panel()->SetAlpha(1.0f);
    // Two bars of 7.5 units meet the 15 of a full cover. They then withdraw to 1, which leaves the
    // cinematic frame, or to 0 when completelly is set.
    SetBarHeight(CoveredHeight);
    BarTween(completelly ? 0.0f : 1.0f, duration).SetDelay(delay);
}

// The bars close in from their present height, so letter boxes at 1 grow to 7.5 without a jump,
// and onComplete runs with the screen covered.
void UITransition::CoverLetterBoxes(Callback onComplete, float duration) {
    Kill(letterBoxId);
    Kill(ingameAnimID);
    Reset();
    SetBarColour(engine::Color::Black());
    BarsOn();
    Panel()->SetAlpha(1.0f);
    BarTween(CoveredHeight, duration).OnComplete(std::move(onComplete));
}

// Starts no tween: the screen stays black until another call changes the overlay.
void UITransition::ShowRaw() {
    Kill(ingameAnimID);
    SetBarColour(engine::Color::Black());
    FullCover();
    Panel()->SetAlpha(1.0f);
}

void UITransition::Flash(float duration) {
    // The zero alpha set here is the value the flash fades back to, so it must come before
    // AlphaFrom.
    Reset();
    SetBarColour(engine::Color::White());
    FullCover();
    AlphaFrom(1.0f, duration, engine::Ease::OutExpo);
}

void UITransition::IngameFlash(float from, float duration) {
    Kill(ingameAnimID);
    // A running letter-box tween wins and the flash is dropped, because FullCover would switch off
    // the bottom bar and rescale the top one in the middle of that animation.
    if (engine::Tweens::IsTweening(letterBoxId)) {
        return;
    }
    Reset();
    SetBarColour(engine::Color::White());
    FullCover();
    AlphaFrom(from, duration, engine::Ease::OutExpo).SetId(ingameAnimID);
}

void UITransition::JokerFlash() {
    Kill(ingameAnimID);
    if (engine::Tweens::IsTweening(letterBoxId)) {
        return;
    }
    Reset();
    SetBarColour(green);
    FullCover();
    // The overlay may be gone when the tween ends, so self is tested before any member is touched.
    AlphaFrom(0.4f, 0.5f, engine::Ease::OutFlash).SetId(ingameAnimID).OnComplete([this, self = engine::Ref(this)] {
        if (self) {
            SetBarColour(engine::Color::White());
        }
    });
}

// Fades to black in 0.15 s, runs onAlpha1 behind the cover, holds for 0.2 s and clears in 0.4 s,
// so onAlpha0 comes about 0.75 s after the call.
void UITransition::LongTransaction(Callback onAlpha1, Callback onAlpha0) {
    Reset();
    SetBarColour(engine::Color::Black());
    FullCover();
    Panel()->SetAlpha(0.0f);
    AlphaTween(1.0f, 0.15f, engine::Ease::OutSine)
        .OnComplete(
            [this, self = engine::Ref(this), onAlpha1 = std::move(onAlpha1), onAlpha0 = std::move(onAlpha0)]() mutable {
                if (onAlpha1) {
                    onAlpha1();
                }
                // Tested after onAlpha1, since that callback may itself destroy the overlay; in
                // that case the fade out and onAlpha0 are skipped.
                if (self) {
                    AlphaTween(0.0f, 0.4f, engine::Ease::Linear).SetDelay(0.2f).OnComplete(std::move(onAlpha0));
                }
            });
}

// Like LongTransaction with other timings and no closing callback: 0.4 s to black, a 0.1 s hold,
// then 0.3 s to clear.
void UITransition::LoadingTransaction(Callback onAlpha1) {
    Reset();
    SetBarColour(engine::Color::Black());
    FullCover();
    Panel()->SetAlpha(0.0f);
    AlphaTween(1.0f, 0.4f, engine::Ease::OutSine)
        .OnComplete([this, self = engine::Ref(this), onAlpha1 = std::move(onAlpha1)] {
            if (onAlpha1) {
                onAlpha1();
            }
            if (self) {
                AlphaTween(0.0f, 0.3f, engine::Ease::OutCubic).SetDelay(0.1f);
            }
        });
}

void UITransition::Transition(float from, float to, float duration, float delay, engine::Ease ease,
                              Callback onComplete) {
    Kill(letterBoxId);
    Kill(ingameAnimID);
    SetBarColour(engine::Color::Black());
    FullCover();
    // The starting alpha applies at once, not after the delay: Transition1_0(0.5, 0.2) stays black
    // for 0.2 s and is clear at 0.7 s.
    Panel()->SetAlpha(from);
    AlphaTween(to, duration, ease).SetDelay(delay).OnComplete(std::move(onComplete));
}

void UITransition::Transition1_0(float duration, float delay, Callback onComplete) {
    Transition(1.0f, 0.0f, duration, delay, engine::Ease::Linear, std::move(onComplete));
}

void UITransition::Transition0_1(float duration, float delay, Callback onComplete) {
    Transition(0.0f, 1.0f, duration, delay, engine::Ease::Linear, std::move(onComplete));
}

void UITransition::WhiteTransition(float from, float to, float duration, float delay, engine::Ease ease,
                                   Callback onComplete) {
    Kill(ingameAnimID);
    Kill(letterBoxId);
    FullCover();
    SetBarColour(engine::Color::White());
    Panel()->SetAlpha(from);
    AlphaTween(to, duration, ease).SetDelay(delay).OnComplete(std::move(onComplete));
}

void UITransition::WhiteTransition1_0(float duration, float delay, Callback onComplete) {
    WhiteTransition(1.0f, 0.0f, duration, delay, engine::Ease::Linear, std::move(onComplete));
}

// Hides the overlay through its alpha alone; colour, bar heights and running tweens stay as they
// are.
void UITransition::Reset() {
    Panel()->SetAlpha(0.0f);
}

float UITransition::Alpha() const {
    // Being const, this cannot create the panel as Panel() does, so it reports 0 until one has
    // been resolved.
    return panel ? panel->Alpha() : 0.0f;
}

float UITransition::BarHeight() const {
    return top ? top->GetTransform().LocalScale().y : 0.0f;
}

void UITransition::Kill(int id) const {
    engine::Tweens::Kill(id);
}

void UITransition::SetBarColour(const engine::Color& colour) {
    for (engine::UITexture* bar : {top.Get(), bottom.Get()}) {
        if (bar != nullptr && bar->GetColor() != colour) {
            bar->SetColor(colour);
        }
    }
}

// The top bar alone spans the screen at 15 units. The bottom bar stays disabled afterwards, which
// is why the letter-box calls go through BarsOn.
void UITransition::FullCover() {
    if (bottom) {
        bottom->SetEnabled(false);
    }
    if (top) {
        top->SetEnabled(true);
        top->GetTransform().SetLocalScale({1.0f, FullCoverHeight, 1.0f});
    }
}

void UITransition::BarsOn() {
    for (engine::UITexture* bar : {top.Get(), bottom.Get()}) {
        if (bar != nullptr) {
            bar->SetEnabled(true);
        }
    }
}

void UITransition::SetBarHeight(float height) {
    for (engine::UITexture* bar : {top.Get(), bottom.Get()}) {
        if (bar != nullptr) {
            bar->GetTransform().SetLocalScale({1.0f, height, 1.0f});
        }
    }
}

// Reads the height from the top bar but writes both, so a bottom bar at another height takes on
// the top one's as soon as the tween writes.
engine::Tween& UITransition::BarTween(float toHeight, float duration) {
    return engine::Tweens::To([this] { return BarHeight(); }, [this](float height) { SetBarHeight(height); }, toHeight,
                              duration)
        .SetTarget(*this)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(engine::UpdateType::Unscaled)
        .SetId(letterBoxId);
}

engine::Tween& UITransition::AlphaTween(float to, float duration, engine::Ease ease) {
    return engine::UITweens::Alpha(*Panel(), to, duration).SetEase(ease).SetUpdate(engine::UpdateType::Unscaled);
}

engine::Tween& UITransition::AlphaFrom(float from, float duration, engine::Ease ease) {
    // From() reverses the tween: it begins at the given alpha and ends at the one the panel had
    // before.
    return AlphaTween(from, duration, ease).From();
}

engine::UIPanel* UITransition::Panel() {
    if (!panel) {
        panel = GetSceneObject().GetComponent<engine::UIPanel>();
    }
    if (!panel) {
        // The overlay's opacity is its panel's alpha; a template without one still fades.
        panel = &GetSceneObject().AddComponent<engine::UIPanel>();
    }
    return panel.Get();
}
