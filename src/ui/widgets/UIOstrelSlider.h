#pragma once

#include "engine/math/Color.h"
#include "engine/ui/UISlider.h"
#include "ui/widgets/UIOstrelRangeBar.h"

#include <optional>
#include <string>

// The game's slider (option and race-setting sliders): a value range over the kit's slider, a percentage label kept
// up to date while enabled, a greyed look when not interactable, and a background hidden while the fill is empty.
class UIOstrelSlider : public UIOstrelRangeBar<engine::UISlider> {
public:
    static constexpr const char* TypeName = "UIOstrelSlider";

    engine::Color activeColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color inactiveColor{0.58f, 0.58f, 0.58f, 1.0f};
    // Hides the background while the fill is (almost) 0.
    bool turnOffBg = true;

    using UIOstrelRangeBar::SetValue;
    // Sets the fill itself when normalized, else the value; then the label's text.
    void SetValue(float val, const std::string& txt, bool normalized);
    void SetValue(float val, int txtVal, bool normalized);
    void SetText(const std::string& text);
    void SetText(int value);
    // Tints the foreground and the thumb's sprite, and switches the slider's collider.
    void SetInteractable(bool interactable);

    void ForceUpdate() override;
    void Deserialize(const engine::Json& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetValueOrFill(float val, bool normalized);

    // The change handler that keeps the percentage text, while registered.
    std::optional<engine::HandlerList<>::Id> changePercentText;
};
