#pragma once

#include "data/ButtonMap.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "hud/controls/ISchemeButton.h"

#include <cstdint>
#include <string>

namespace engine {
class UIWidget;
}

class UIOstrelSprite;

namespace Module::UI {

class UIControlScheme;

// A button of a layout editor's scheme: it takes its place from the layout like a race button and reports its own
// place and size for the records the editor saves.
class UIControlSchemeButton : public engine::Component, public ISchemeButton {
public:
    static constexpr const char* TypeName = "UIControlSchemeButton";

    std::uint8_t buttonKey = 0;
    engine::Ref<UIOstrelSprite> icon;

    bool IsHandbrake() const override { return ButtonKeys::IsHandbrake(buttonKey); }
    std::uint8_t ButtonKey() const override { return buttonKey; }
    void SetEnabled(bool enabled) override;
    void Reposition(const ButtonMap& map) override;
    void SetOpacity(std::uint8_t opacity) override;

    virtual engine::UIWidget* Widget();
    UIOstrelSprite* Icon() const { return icon.Get(); }
    UIControlScheme* MyScheme();
    bool IsSteer() const { return ButtonKeys::IsSteer(buttonKey); }
    bool IsBrake() const { return ButtonKeys::IsBrake(buttonKey); }
    bool IsThrottle() const { return ButtonKeys::IsThrottle(buttonKey); }
    bool IsTurbo() const { return ButtonKeys::IsTurbo(buttonKey); }
    // The widget's local position, each axis rounded to hundredths (halves to even).
    engine::Vector2 Coord();
    // The widget's width and height.
    ButtonMap::Size Size();

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;

private:
    std::string iconPath;
    engine::Ref<engine::UIWidget> _self;
    engine::Ref<UIControlScheme> _scheme;
};

} // namespace Module::UI
