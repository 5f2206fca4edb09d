#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenRef.h"

namespace Module::UI {

// Tweens a menu template may carry for its own show animation.
class MenuAnimation : public engine::Component {
public:
    virtual engine::Tween* GetTween() = 0;

    // Plays the animation again from its beginning, delay included (building it anew when it is gone).
    void Restart();
    // The animation is running or paused.
    bool IsAnimating() const;
    // Stops it where it is.
    void Kill();

protected:
    engine::TweenRef tween;
};

// A fade of the object's widget, built when the component is created.
class MenuFadeAnimation : public MenuAnimation {
public:
    static constexpr const char* TypeName = "MenuFadeAnimation";

    bool isFrom = false;
    float endValue = 0.0f;
    float duration = 1.0f;
    float delay = 0.0f;

    void Deserialize(const engine::Json& data) override;
    engine::Tween* GetTween() override { return tween.Get(); }

protected:
    void OnCreate() override;
};

// A move of the object, built anew on every GetTween.
class MenuMoveAnimation : public MenuAnimation {
public:
    static constexpr const char* TypeName = "MenuMoveAnimation";

    bool isFrom = true;
    bool isRelative = true;
    engine::Vector3 position;
    float delay = 0.0f;
    float duration = 0.2f;
    engine::Ease ease = engine::Ease::OutCirc;

    void Deserialize(const engine::Json& data) override;
    engine::Tween* GetTween() override;
};

// A scale of the object, built anew on every GetTween.
class MenuScaleAnimation : public MenuAnimation {
public:
    static constexpr const char* TypeName = "MenuScaleAnimation";

    bool isFrom = true;
    engine::Vector3 scale;
    float delay = 0.0f;
    float duration = 0.2f;
    engine::Ease ease = engine::Ease::OutQuad;

    void Deserialize(const engine::Json& data) override;
    engine::Tween* GetTween() override;
};

} // namespace Module::UI
