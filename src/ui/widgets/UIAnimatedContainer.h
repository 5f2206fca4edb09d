#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenRef.h"

#include <string>

namespace engine {
class UIWidget;
}

class UIOstrelSprite;

namespace Module::UI {

// A page container that slides in from the right while a cover sprite fades out, each time the page is played.
class UIAnimatedContainer : public engine::Component {
public:
    static constexpr const char* TypeName = "UIAnimatedContainer";
    static constexpr float SlideFromX = 70.0f;
    static constexpr float SlideSeconds = 0.2f;

    engine::Ref<UIOstrelSprite> fader;

    void Deserialize(const engine::Json& data) override;
    void Play();
    void Hide();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    std::string faderPath;
    engine::Ref<engine::UIWidget> widget;
    engine::TweenRef seq;
};

} // namespace Module::UI
