#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <string>

namespace engine {
class UIPanel;
class UITexture;
} // namespace engine

// The full-screen layer above the game and the menus: fades through black or white, flashes, and the cinematic
// letter boxes. Every animation runs on unscaled time, so it also plays while the game is paused.
class UITransition : public engine::Component {
public:
    using Callback = engine::TweenCallback;

    static constexpr const char* TypeName = "UITransition";
    // A bar's height in letter-box units at which both bars together cover the screen, and the top bar alone.
    static constexpr float CoveredHeight = 7.5f;
    static constexpr float FullCoverHeight = 15.0f;

    // The overlay of the loaded scenes, cached; null when none exists.
    static UITransition* Instance();

    engine::Ref<engine::UITexture> top;
    engine::Ref<engine::UITexture> bottom;
    engine::Color green{0.0f, 1.0f, 0.0f, 1.0f};
    int ingameAnimID = 900;
    int letterBoxId = 901;

    void Deserialize(const engine::Json& data) override;

    void ShowLetterBoxes(float duration = 0.32f);
    void HideLetterBoxes(float duration = 0.32f);
    void OpenLetterBoxes(bool completelly = false, float duration = 1.0f, float delay = 0.0f);
    void CoverLetterBoxes(Callback onComplete, float duration = 1.0f);
    void ShowRaw();
    void Flash(float duration = 0.4f);
    void IngameFlash(float from = 0.4f, float duration = 0.2f);
    void JokerFlash();
    void LongTransaction(Callback onAlpha1, Callback onAlpha0);
    void LoadingTransaction(Callback onAlpha1);
    void Transition(float from, float to, float duration = 0.8f, float delay = 0.0f,
                    engine::Ease ease = engine::Ease::Linear, Callback onComplete = nullptr);
    void Transition1_0(float duration, float delay, Callback onComplete = nullptr);
    void Transition0_1(float duration, float delay, Callback onComplete = nullptr);
    void WhiteTransition(float from, float to, float duration = 0.8f, float delay = 0.0f,
                         engine::Ease ease = engine::Ease::Linear, Callback onComplete = nullptr);
    void WhiteTransition1_0(float duration, float delay, Callback onComplete = nullptr);
    void Reset();

    float Alpha() const;
    // The bars' height in letter-box units (the top bar's vertical scale).
    float BarHeight() const;

protected:
    void OnCreate() override;

private:
    void Kill(int id) const;
    void SetBarColour(const engine::Color& colour);
    void FullCover();
    void BarsOn();
    void SetBarHeight(float height);
    engine::Tween& BarTween(float toHeight, float duration);
    engine::Tween& AlphaTween(float to, float duration, engine::Ease ease);
    engine::Tween& AlphaFrom(float from, float duration, engine::Ease ease);
    engine::UIPanel* Panel();

    std::string topPath = "Top";
    std::string bottomPath = "Bottom";
    engine::Ref<engine::UIPanel> panel;
};
