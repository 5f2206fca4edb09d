#pragma once

#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "engine/tween/TweenRef.h"
#include "ui/overlays/PopupBase.h"

#include <string>

namespace engine {
class SceneObject;
class UIPanel;
} // namespace engine

class UIOstrelLabel;

namespace Module::UI {

// The overlay shown while the game waits for something slow: a message key ("Cover.*") and, in its normal form, a
// loading indicator. At most one exists; a second request only changes its text and indicator. It stays until Hide
// or its optional automatic hiding.
class LoadingCover : public PopupBase {
public:
    static constexpr const char* TypeName = "LoadingCover";
    // The id of the automatic hide that Show schedules.
    static constexpr int AutoHideTweenId = 7777;
    // The id of ShowOnlyText's automatic hide: a later Show leaves it running, Hide cancels it.
    static constexpr const char* TextAutoHideTweenId = "LoadingCover.TextAutoHide";
    static constexpr float FadeSeconds = 0.15f;
    static constexpr int ShowAsyncWaitMs = 160;

    // The one cover, or null.
    static LoadingCover* current();

    static void Show(const std::string& message, float hideAutoAfter = 0.0f);
    // Show, then resumes 160 ms of real time later.
    static engine::Task<void> ShowAsync(const std::string& message, float autohide = 0.0f);
    static void ShowOnlyText(const std::string& message, float hideAutoAfter = 0.0f);
    // Fully opaque at once with an empty text.
    static void Cover();
    // Removes the cover and cancels its pending automatic hides, so a stale one never removes a later cover.
    static void Hide();

    engine::Ref<engine::SceneObject> loadingIndicator;
    engine::Ref<UIOstrelLabel> message;
    engine::Ref<engine::UIPanel> panel;

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    // The cover, created under the menu system's UI root when absent, with its panel taken.
    static LoadingCover& Prepare();
    void SetContent(const std::string& text, bool showLoadingIndicator);

    engine::TweenRef fade;
    std::string indicatorPath = "Indicator";
    std::string messagePath = "Message";
};

} // namespace Module::UI
