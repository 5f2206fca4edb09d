#pragma once

#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenRef.h"

namespace engine {
class UIRect;
}

namespace Module::UI {

// One pace-note sign of the championship panel: it slides in from its outer side, stays a moment and fades.
struct SignObj {
    // The sequences of every sign carry this id.
    static constexpr int TweenId = 191;
    static constexpr float FadeInSeconds = 0.2f;
    static constexpr float SlideSeconds = 0.35f;
    static constexpr float SlideFrom = 100.0f;
    static constexpr float HoldSeconds = 0.7f;
    static constexpr float FadeOutSeconds = 0.1f;

    engine::Ref<engine::UIRect> ui;
    bool isLeft = false;
    engine::TweenRef seq;

    // The show sequence, built on first use; none without a widget.
    engine::Tween* GetSequence();
    // Shows the sign; the seconds until the next sign may start (half the sequence), 0 without a widget.
    float Play();
};

} // namespace Module::UI
