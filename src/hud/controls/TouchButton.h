#pragma once

#include "engine/core/Object.h"
#include "engine/time/FrameLoop.h"
#include "hud/controls/ISchemeButton.h"
#include "ui/widgets/UIOstrelButton.h"

#include <cstdint>
#include <string>

namespace engine {
class UIWidget;
}

class UIOstrelSprite;

namespace Module::UI {

class UIControlScheme;

// The base of the on-screen race controls. Every frame it asks the widget kit whether a pointer holds it and turns a
// change into Pressed or Released; a control scheme places, sizes, shows and fades it; the tutorial highlights it.
class TouchButton : public UIOstrelButton, public ISchemeButton {
public:
    // Seconds of one blink step of the tutorial highlight, and the number of steps.
    static constexpr float HighlightStepSeconds = 0.3f;
    static constexpr int HighlightSteps = 6;

    std::uint8_t buttonKey = 0;
    // Its alpha is the button's opacity; optional.
    engine::Ref<UIOstrelSprite> icon;
    // Blinks in the tutorial; the button's sprite when unset.
    engine::Ref<engine::UIWidget> widget;
    // Shown while the tutorial highlights the button; optional.
    engine::Ref<UIOstrelSprite> pointer;
    int instanceId = 0;
    int tutorialAnimId = -1;
    // The button polls and acts only while set.
    bool active = true;

    bool IsHandbrake() const override { return ButtonKeys::IsHandbrake(buttonKey); }
    std::uint8_t ButtonKey() const override { return buttonKey; }
    void SetEnabled(bool enabled) override;
    void Reposition(const ButtonMap& map) override;
    void SetOpacity(std::uint8_t opacity) override;

    bool IsSteer() const { return ButtonKeys::IsSteer(buttonKey); }
    bool IsBrake() const { return ButtonKeys::IsBrake(buttonKey); }
    bool IsTurbo() const { return ButtonKeys::IsTurbo(buttonKey); }
    bool IsThrottle() const { return ButtonKeys::IsThrottle(buttonKey); }

    virtual void Pressed() = 0;
    virtual void Released() = 0;

    // The tutorial's highlight: six blinks of 0.3 s on real time, the button taking no input meanwhile.
    virtual void HighlightButton(int animId);
    virtual void SkipTutorial();
    virtual void OnHighlighted() {}
    // Runs Pressed or Released while active; a press event of the kit may be bound to it.
    void OnPressAction(bool pressed);

    UIOstrelSprite* Icon() const { return icon.Get(); }
    UIControlScheme* MyScheme();
    engine::UIWidget* Widget();

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The frame's step; the press polling unless a control replaces it.
    virtual void FrameStep() { PollPress(); }
    // Asks the widget kit whether a pointer holds the button and acts on a change.
    void PollPress();
    // A hold that ends with the button going away is released, so no flag stays set.
    void ReleaseHeld();
    // Where the highlight pointer goes at its end: hidden for the turbo, destroyed for the others.
    virtual void EndPointer();

private:
    void HighlightStepped(int step);
    void HighlightDone();

    // The template's paths of the optional parts, resolved once the button's object is built.
    std::string iconPath;
    std::string widgetPath;
    std::string pointerPath;
    engine::Ref<UIControlScheme> _scheme;
    engine::Ref<engine::UIWidget> _widget;
    bool wasPressed = false;
    engine::FrameLoop::SubscriptionId frameSubscription = 0;
};

} // namespace Module::UI
