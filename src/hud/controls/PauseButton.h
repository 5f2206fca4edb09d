#pragma once

#include "hud/controls/TouchButton.h"

namespace Module::UI {

// Pauses the race; shown only in modes that may be paused. The keyboard's P and a pad's Start press it as well.
class PauseButton : public TouchButton {
public:
    static constexpr const char* TypeName = "PauseButton";
    static constexpr const char* PadStartButton = "Button8";

    void Pressed() override {}
    void Released() override {}
    void ButtonClick() override;
    void SetInteractable(bool interactable) override;

protected:
    void OnEnable() override;
    void FrameStep() override;
};

} // namespace Module::UI
