#pragma once

#include "engine/core/Object.h"
#include "engine/core/StaticState.h"
#include "ui/widgets/UIHighlightButton.h"

#include <cstdint>
#include <string>

namespace engine {
class SceneObject;
class UIRect;
} // namespace engine

namespace Module::UI {

// The header's free-gift button: opens the rewarded-advert gift menu, preloads its advert, and plays an arrival
// animation when a new gift box is available. The arrival flags are static: one set before the header exists plays
// when the button is next enabled, and the tutorial pointer waits while a box arrives.
//
// Template data: the highlight button's, plus the child paths "menu" and "animatedBox".
class HeaderGiftBoxButton : public UIHighlightButton {
public:
    static constexpr const char* TypeName = "HeaderGiftBoxButton";
    static constexpr float BoxAppearDelay = 0.35f;
    static constexpr float ArrivalSeconds = 1.4f;
    static constexpr float MenuFadeSeconds = 0.2f;
    // Seconds of the game clock between two advert preloads.
    static constexpr int AdLoadInterval = 20;

    // The arrival animation runs.
    static inline bool IsAnimating = false;
    // Unix seconds of the last rewarded-advert preload.
    static inline std::int64_t lastAdLoad = 0;

    engine::Ref<engine::UIRect> menu;
    engine::Ref<engine::SceneObject> animatedBox;
    bool highlight = false;

    // An arrival is pending; setting it also sets IsAnimating.
    static bool AnimateGiftBox() { return _animateBox; }
    static void SetAnimateGiftBox(bool value) {
        IsAnimating = value;
        _animateBox = value;
    }

    void AnimateBox();
    void OnAdsInitialized();
    void Highlight(float delay = 0.0f) override;
    using UIHighlightButton::Highlight;
    void ButtonClick() override;
    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static void ResetStatics() {
        SetAnimateGiftBox(false);
        lastAdLoad = 0;
    }

    static inline bool _animateBox = false;
    static inline const bool staticsResetRegistered = engine::StaticState::AddReset(&ResetStatics);

    std::string menuPath = "Menu";
    std::string animatedBoxPath = "AnimatedBox";
};

} // namespace Module::UI
