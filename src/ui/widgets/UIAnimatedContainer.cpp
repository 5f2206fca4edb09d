/*
 * Builds one paused tween sequence at creation and replays it for each Play, while Hide just makes
 * the page transparent until then.
 */
#include "ui/widgets/UIAnimatedContainer.h"

#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIWidget.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelSprite.h"
#include "ui/widgets/WidgetTweenExtensions.h"

namespace Module::UI {

void UIAnimatedContainer::Deserialize(const engine::Json& data) {
    faderPath = engine::JsonValue(data, "fader", faderPath);
}

void UIAnimatedContainer::OnCreate() {
    widget = GetSceneObject().GetComponent<engine::UIWidget>();
    // An empty path is excluded here because FindTemplatePart would answer it with the first
    // sprite below the object.
    if (!fader && !faderPath.empty()) {
        fader = FindTemplatePart<UIOstrelSprite>(GetSceneObject(), faderPath);
    }
    engine::Sequence& sequence = engine::Tweens::Sequence();
    // Without this the sequence would be gone after its first run and Play could not restart it.
    sequence.SetAutoKill(false);
    sequence.Pause();
    if (fader) {
        fader->SetAlpha(0.0f);
        // From makes the given value the start and the current one the end: the cover goes from 1
        // to the 0 just set.
        sequence.Join(WidgetTweenExtensions::DOFade(*fader, 1.0f, SlideSeconds).From());
    }
    if (widget) {
        sequence.Join(WidgetTweenExtensions::DOLocalMoveX(*widget, SlideFromX, SlideSeconds).From());
    }
    seq = sequence;
}

void UIAnimatedContainer::Play() {
    if (widget) {
        widget->SetAlpha(1.0f);
    }
    if (seq) {
        seq->Restart(true);
    }
}

void UIAnimatedContainer::Hide() {
    if (widget) {
        widget->SetAlpha(0.0f);
    }
}

void UIAnimatedContainer::OnDestroy() {
    if (seq) {
        seq->Kill();
    }
}

} // namespace Module::UI
