#pragma once

#include "engine/ui/UIProgressBar.h"
#include "ui/widgets/UIOstrelRangeBar.h"

#include <string>
#include <vector>

namespace engine {
class UILabel;
}

// The game's progress bar (experience and collection bars): a value range over the kit's fill, shown in a label as
// a percentage, an integer, a fraction or a decimal.
class UIOstrelProgressBar : public UIOstrelRangeBar<engine::UIProgressBar> {
public:
    static constexpr const char* TypeName = "UIOstrelProgressBar";

    // The kit labels under the bar, inactive ones included, found when the bar is created.
    std::vector<engine::Ref<engine::UILabel>> labels;

    // The value as a whole number (halves to even).
    void SetIntText();
    // "value/maximum", both cut toward zero.
    void SetSlashText();
    using UIOstrelRangeBar::SetSlashText;
    void SetText(const std::string& text);
    void SetText(int value);
    void ToF1Str(float value);
    // Re-anchors every label found when the bar was created.
    void UpdateAnchors();

protected:
    void OnCreate() override;
};
