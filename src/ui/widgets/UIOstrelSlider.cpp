/*
 * Keeps a slider's fill, label and look in step. A change handler, registered on enable and
 * removed on disable, rewrites the percentage label. The setters that take a text move the fill
 * first and write the text last, so it replaces a percentage that SetValue has just written.
 */
#include "ui/widgets/UIOstrelSlider.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIWidget.h"
#include "ui/widgets/UIOstrelSprite.h"

namespace {

constexpr float EmptyFill = 0.001f;

} // namespace

void UIOstrelSlider::OnEnable() {
    // The stored id prevents a second registration. The conditions are tested only here, so a
    // label or formatPercent set later brings in the handler at the next enable.
    if (formatPercent && label && !changePercentText) {
        changePercentText = onChange.Add([this] { SetPercentText(); });
    }
    UIOstrelRangeBar::OnEnable();
}

void UIOstrelSlider::OnDisable() {
    if (changePercentText) {
        onChange.Remove(*changePercentText);
        // Emptied so that the next OnEnable registers again.
        changePercentText.reset();
    }
    UIOstrelRangeBar::OnDisable();
}

void UIOstrelSlider::ForceUpdate() {
    UIOstrelRangeBar::ForceUpdate();
    if (turnOffBg) {
        if (engine::UIWidget* background = backgroundWidget.Get()) {
            background->SetEnabled(Fill() > EmptyFill);
        }
    }
}

void UIOstrelSlider::SetValueOrFill(float val, bool normalized) {
    if (normalized) {
        // A normalized value skips the range mapping: on a range of 0 to 200, 0.5 fills half the
        // bar, while as a plain value it gives a fill of 0.0025.
        SetFill(val);
    } else {
        SetValue(val);
    }
}

void UIOstrelSlider::SetValue(float val, const std::string& txt, bool normalized) {
    SetValueOrFill(val, normalized);
    SetText(txt);
}

void UIOstrelSlider::SetValue(float val, int txtVal, bool normalized) {
    SetValueOrFill(val, normalized);
    SetText(txtVal);
}

void UIOstrelSlider::SetText(const std::string& text) {
    if (UIOstrelLabel* target = label.Get()) {
        target->SetTextRaw(text);
    }
}

void UIOstrelSlider::SetText(int value) {
    if (UIOstrelLabel* target = label.Get()) {
        target->SetText(value);
    }
}

void UIOstrelSlider::SetInteractable(bool interactable) {
    const engine::Color colour = interactable ? activeColor : inactiveColor;
    if (engine::UIWidget* foreground = foregroundWidget.Get()) {
        foreground->SetColor(colour);
    }
    if (engine::Transform* thumbTransform = thumb.Get()) {
        if (auto* sprite = thumbTransform->GetSceneObject().GetComponent<UIOstrelSprite>()) {
            sprite->SetColor(colour);
        }
    }
    if (auto* collider = GetSceneObject().GetComponent<engine::UICollider>()) {
        collider->SetEnabled(interactable);
    }
}

void UIOstrelSlider::Deserialize(const engine::Json& data) {
    UIOstrelRangeBar::Deserialize(data);
    turnOffBg = engine::JsonValue(data, "turnOffBg", turnOffBg);
}
