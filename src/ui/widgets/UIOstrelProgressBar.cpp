/*
 * Writes the bar's value, or text the caller gives, into its label, then re-anchors the kit labels
 * collected at creation. SetIntText leaves the anchors as they are. Without a label the text
 * setters do nothing.
 */
#include "ui/widgets/UIOstrelProgressBar.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UILabel.h"

void UIOstrelProgressBar::OnCreate() {
    UIOstrelRangeBar::OnCreate();
    labels.clear();
    for (engine::UILabel* found : GetSceneObject().FindAllInChildren<engine::UILabel>(true)) {
        labels.emplace_back(found);
    }
}

void UIOstrelProgressBar::SetIntText() {
    if (UIOstrelLabel* target = label.Get()) {
        target->SetText(engine::math::RoundToInt(Value()));
    }
}

void UIOstrelProgressBar::SetSlashText() {
    if (UIOstrelLabel* target = label.Get()) {
        // A value of 2.9 out of 10 gives 2 and 10 here, while SetIntText would show 3.
        target->SetSlashText(static_cast<int>(Value()), static_cast<int>(MaxValue()));
        UpdateAnchors();
    }
}

void UIOstrelProgressBar::SetText(const std::string& text) {
    if (UIOstrelLabel* target = label.Get()) {
        target->SetTextRaw(text);
        UpdateAnchors();
    }
}

void UIOstrelProgressBar::SetText(int value) {
    if (UIOstrelLabel* target = label.Get()) {
        target->SetText(value);
        UpdateAnchors();
    }
}

void UIOstrelProgressBar::ToF1Str(float value) {
    if (label) {
        UIOstrelRangeBar::ToF1Str(value);
        UpdateAnchors();
    }
}

void UIOstrelProgressBar::UpdateAnchors() {
    for (const auto& each : labels) {
        // The list is not rebuilt after creation, so each reference is tested before use.
        if (engine::UILabel* found = each.Get()) {
            found->UpdateAnchors();
        }
    }
}
