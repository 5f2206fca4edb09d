#pragma once

#include "engine/core/Json.h"
#include "engine/core/Object.h"
#include "engine/math/MathFunctions.h"
#include "ui/widgets/UIOstrelLabel.h"

// What the game's progress bar and slider add to the kit's bar: its 0-to-1 fill mapped onto a range of the caller's
// choice, and the value written into a label.
template <typename KitBar> class UIOstrelRangeBar : public KitBar {
public:
    using Argument = UIOstrelLabel::Argument;

    float m_MinValue = 0.0f;
    float m_MaxValue = 1.0f;
    // The limits and the value read back are whole numbers (halves to even).
    bool wholeNumbers = false;
    // Every change of the value shows it in the label followed by "%".
    bool formatPercent = false;
    engine::Ref<UIOstrelLabel> label;

    float MinValue() const { return m_MinValue; }
    void SetMinValue(float value) { m_MinValue = Whole(value); }
    float MaxValue() const { return m_MaxValue; }
    void SetMaxValue(float value) { m_MaxValue = Whole(value); }

    // The fill mapped onto the range.
    float Value() const {
        const float mapped = m_MinValue + (m_MaxValue - m_MinValue) * engine::math::Clamp01(Fill());
        return wholeNumbers ? engine::math::Round(mapped) : mapped;
    }
    // Moves the fill to the value's place in the range (0 when the limits are equal); a fill that would not move
    // is left alone.
    void SetValue(float value) {
        const float fill =
            m_MinValue == m_MaxValue ? 0.0f : engine::math::Clamp01((value - m_MinValue) / (m_MaxValue - m_MinValue));
        if (engine::math::Approximately(fill, Fill())) {
            return;
        }
        KitBar::SetValue(fill);
        if (formatPercent && label) {
            SetPercentText();
        }
    }

    void SetPercentText() {
        if (UIOstrelLabel* target = label.Get()) {
            target->ToPercent(engine::math::RoundToInt(Value()));
        }
    }
    void SetSlashText(const Argument& val1, const Argument& val2) {
        if (UIOstrelLabel* target = label.Get()) {
            target->SetSlashText(val1, val2);
        }
    }
    // Two decimals ("2.50").
    void ToF1Str(float value) {
        if (UIOstrelLabel* target = label.Get()) {
            target->ToF1Str(value);
        }
    }

    void Deserialize(const engine::Json& data) override {
        KitBar::Deserialize(data);
        m_MinValue = engine::JsonValue(data, "m_MinValue", m_MinValue);
        m_MaxValue = engine::JsonValue(data, "m_MaxValue", m_MaxValue);
        wholeNumbers = engine::JsonValue(data, "wholeNumbers", wholeNumbers);
        formatPercent = engine::JsonValue(data, "formatPercent", formatPercent);
    }

protected:
    // The kit's fill, 0..1.
    float Fill() const { return KitBar::Value(); }
    void SetFill(float fill) { KitBar::SetValue(fill); }

private:
    float Whole(float value) const { return wholeNumbers ? engine::math::Round(value) : value; }
};
