#pragma once

#include "cars/modules/IComboLabel.h"
#include "engine/core/Object.h"
#include "ui/widgets/UIOstrelLabel.h"

namespace Module::UI {

// A HUD label as the bonus modules write their values into it; nothing while the label is gone.
class ComboLabel : public Cars::IComboLabel {
public:
    explicit ComboLabel(engine::Ref<UIOstrelLabel>& label) : label(label) {}

    void SetText(int number) override {
        if (UIOstrelLabel* shown = label.Get()) {
            shown->SetTextRaw(number);
        }
    }
    void ToFloatDistance(float distance) override {
        if (UIOstrelLabel* shown = label.Get()) {
            shown->ToFloatDistance(distance);
        }
    }
    void ToStopWatchTime(float seconds) override {
        if (UIOstrelLabel* shown = label.Get()) {
            shown->ToStopWatchTime(seconds);
        }
    }

private:
    engine::Ref<UIOstrelLabel>& label;
};

} // namespace Module::UI
