#pragma once

#include "data/settings/DefaultOptions.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/render/RenderTexture.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "presentation/rendering/RenderTargetLayout.h"
#include "race/services/ICameraRenderingManager.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Camera;
class Material;
class MeshRenderer;
class Texture;
} // namespace engine

namespace Module::Cameras::InterlacedRendering {

// Draws the world through a camera rig: the 3D camera into a target half the screen wide (full width only in full
// resolution), the FX camera into one a quarter of its sides, and the final camera shows the frame-buffer quad whose
// material composites both with scanlines, the quality's colour ramp and the track's dust colour. Behind menus that
// hide the world the 3D and final cameras stop, leaving their last image on screen.
// Data: {"scanline", "scanlineTexture", "rampTex", "rampTexUltra": "<texture asset>", "camera3D", "cameraFX",
// "cameraFinal": "<path below this object>", "frameBufferNormal", "frameBufferHigh", "frameBufferUltra": "<material
// asset>", "mainTexFormat", "particleTexFormat": "ARGB32" | "RGB565" | "ARGBHalf" | "R8" | "Default",
// "particleTexDivide"}.
class CameraRenderingManager : public Core::ICameraRenderingManager {
public:
    static constexpr const char* TypeName = "CameraRenderingManager";
    // Frames the cameras keep drawing after a turn-off, so the image behind the menu is complete.
    static constexpr int TurnOffFrames = 2;

    RenderingQuality quality = RenderingQuality::High;
    bool scanline = true;
    engine::Ref<engine::Texture> scanlineTexture;
    engine::Ref<engine::Texture> rampTex;
    engine::Ref<engine::Texture> rampTexUltra;
    engine::Ref<engine::Camera> camera3D;
    engine::Ref<engine::Camera> cameraFX;
    engine::Ref<engine::Camera> cameraFinal;
    engine::Ref<engine::Material> frameBufferNormal;
    engine::Ref<engine::Material> frameBufferHigh;
    engine::Ref<engine::Material> frameBufferUltra;
    engine::RenderTextureFormat mainTexFormat = engine::RenderTextureFormat::Default;
    engine::RenderTextureFormat particleTexFormat = engine::RenderTextureFormat::Default;
    std::uint8_t particleTexDivide = 4;
    engine::Ref<engine::MeshRenderer> finalCameraFrameBuffer;
    engine::Ref<engine::Material> currentMaterial;

    bool Ready() const override { return ready; }
    int Width() const { return layout.width; }
    int Height() const { return layout.height; }
    engine::Camera* Camera3D() const override { return camera3D.Get(); }

    // Reads the player's graphics quality and applies its material.
    void SetQuality() override;
    // Builds both targets again from the screen and the settings, then applies the quality.
    void ResetRendering() override;
    void SetAntiAliasing() override { ResetRendering(); }
    // The 3D camera, and the final one with changeFinalCam, on at once or off after TurnOffFrames more frames.
    void SetCameraRenderState(bool state, bool changeFinalCam) override;
    // The track's dust colour over the screen particles.
    void SetScreenDirtColor(const engine::Color& color);

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void FindCameras();
    void CreateTexture();
    void OnQualityChanged();
    // Makes the material current unless it already is, after clearing the one before.
    void UseMaterial(engine::Material* material);
    void ResetCurrentMaterial();
    void ReleaseTargets();
    engine::Task<void> TurnOff(bool changeFinalCam, engine::CancellationToken token);

    bool ready = false;
    RenderTargetLayout layout;
    std::unique_ptr<engine::RenderTexture> mainTexture;
    std::unique_ptr<engine::RenderTexture> particleTexture;
    std::optional<engine::CancellationTokenSource> pendingTurnOff;
    std::string camera3DPath;
    std::string cameraFXPath;
    std::string cameraFinalPath;
};

} // namespace Module::Cameras::InterlacedRendering
