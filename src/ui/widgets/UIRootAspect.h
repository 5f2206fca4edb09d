#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>

namespace engine {
class UIPanel;
class UIRoot;
} // namespace engine

// Sorts the screen into an aspect class on the UI root, sets the root's virtual height for it, and publishes the
// menu camera's field of view and the garage camera's widest zoom for that class.
class UIRootAspect : public engine::Component {
public:
    enum class AspectRatio : std::uint8_t { R_21_9, R_18_9, R_16_9, R_16_10, R_5_3, R_3_2, R_4_3, R_22_9 };

    static constexpr const char* TypeName = "UIRootAspect";
    static constexpr int Width = 2778;
    static constexpr int loadingHeight = 1190;

    static UIRootAspect* Instance;
    static bool ready;
    static AspectRatio aspectRatio;
    static float aspectDetected;
    static float menuCamFOV;
    static int Height;

    float zoomOutMaxFOV = 35.0f;
    int height_18_9 = 1080, height_16_9 = 1180, height_16_10 = 1560, height_5_3 = 1530, height_3_2 = 1280,
        height_4_3 = 1850;
    float normalCamFov_18_9 = 28, normalCamFov_16_9 = 30, normalCamFov_16_10 = 32, normalCamFov_5_3 = 34,
          normalCamFov_3_2 = 38, normalCamFov_4_3 = 36;
    float maxFOV_18_9 = 34, maxFOV_16_9 = 36, maxFOV_16_10 = 38, maxFOV_5_3 = 34, maxFOV_3_2 = 38, maxFOV_4_3 = 36;

    void Deserialize(const engine::Json& data) override;

    // The stored class once ready, unless refreshed; otherwise the main camera's, not stored.
    static AspectRatio GetAspectRatio(bool refresh = false);
    // The class of a width-over-height aspect.
    static AspectRatio ClassOf(float aspect);
    static void ResetAspect();
    // The root's height while the loading screen shows.
    static void SetLoading();

    void SetAspect();
    void OnFrameBufferVisible(bool visible);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::UIRoot> root;
    engine::Ref<engine::UIPanel> panel;
};
