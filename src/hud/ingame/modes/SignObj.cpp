/*
 * Builds the show animation of one sign and replays it. Play asks GetSequence for the tween, which
 * is built once and kept in seq, then restarts it and tells the caller how long to wait before the
 * next sign.
 */
#include "hud/ingame/modes/SignObj.h"

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIRect.h"

namespace Module::UI {

engine::Tween* SignObj::GetSequence() {
    if (engine::Tween* built = seq.Get()) {
        return built;
    }
    engine::UIRect* widget = ui.Get();
    if (widget == nullptr) {
        return nullptr;
    }
    // Read once, at the first build: the widget must stand at its resting place then, because
    // later plays reuse these end points.
    const engine::Vector3 rest = widget->GetTransform().LocalPosition();
    // A left sign comes in from its right, a right sign from its left.
    const engine::Vector3 from = rest + engine::Vector3(isLeft ? SlideFrom : -SlideFrom, 0.0f, 0.0f);
    widget->SetAlpha(0.0f);
    auto setAlpha = [widget](float alpha) { widget->SetAlpha(alpha); };
    // The tween runs a plain 0 to 1 and the setter maps it onto the path, so 0 is the start point
    // and 1 the resting place.
    engine::Tween& slide = engine::Tweens::To([] { return 0.0f; },
                                              [widget, rest, from](float t) {
                                                  widget->GetTransform().SetLocalPosition(from + (rest - from) * t);
                                              },
                                              1.0f, SlideSeconds)
                               .SetEase(engine::Ease::OutQuint);
    engine::Tween& fadeIn = engine::Tweens::To([] { return 0.0f; }, setAlpha, 1.0f, FadeInSeconds);
    engine::Tween& fadeOut =
        engine::Tweens::To([] { return 1.0f; }, setAlpha, 0.0f, FadeOutSeconds).SetEase(engine::Ease::Linear);
    engine::Sequence& built = engine::Tweens::Sequence();
    built.Append(slide).Join(fadeIn).AppendInterval(HoldSeconds).Append(fadeOut);
    // Without auto-kill off, the finished sequence would be destroyed and Play could not restart
    // it.
    built.SetId(TweenId).SetAutoKill(false).SetTarget(*widget);
    seq = built;
    return &built;
}

float SignObj::Play() {
    engine::Tween* sequence = GetSequence();
    if (sequence == nullptr) {
        return 0.0f;
    }
    sequence->Restart();
    // The fade-in runs inside the slide, so the length is 0.35 + 0.7 + 0.1 = 1.15 s and the result
    // 0.575 s.
    return sequence->Duration() * 0.5f;
}

} // namespace Module::UI
