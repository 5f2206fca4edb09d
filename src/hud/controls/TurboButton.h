#pragma once

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/tasks/Task.h"
#include "engine/tween/TweenRef.h"
#include "hud/controls/TouchButton.h"

#include <string>

namespace Module::Cars {
class CarController;
}

namespace Module::UI {

// Shows the charge of the player car's turbo and fires it. Unbound (no car) it is dim and empty; bound it fills with
// the charge; charged it flashes, pulses its glow and takes presses; while the boost runs it takes none.
class TurboButton : public TouchButton {
public:
    static constexpr const char* TypeName = "TurboButton";
    // Set by the tutorial while its control prompts run; presses fire nothing then.
    static inline bool IsTutorial = false;

    engine::Ref<UIOstrelSprite> readySprite;
    // Null once the car has gone, so no unbinding reaches a destroyed car.
    engine::Ref<Cars::CarController> car;
    engine::Color readyColor;

    void Initialize(Cars::CarController& boundCar);
    // Every frame, from the HUD.
    void OnUpdate();
    void Kill();
    void PrepareForTutorial();
    void TutorialFinished();
    void SetActive(bool value) override;

    void Pressed() override;
    void Released() override {}
    void HighlightButton(int animId) override;
    void OnHighlighted() override;

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void EndPointer() override;

private:
    engine::Task<void> WaitForCar();
    void StartSettings();
    void OnTurboReady();
    void TurboStateChanged(bool state);
    void PulseReadyGlow();
    void FlashColour();
    void HidePointer();
    void SetFill(float amount);
    void SetSpriteColour(const engine::Color& colour);

    std::string readySpritePath;
    engine::TweenRef readySeq;
    engine::TweenRef readyTween;
};

} // namespace Module::UI
