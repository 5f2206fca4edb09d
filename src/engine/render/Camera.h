#pragma once

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/render/CameraClearFlags.h"
#include "engine/render/RenderTexture.h"

#include <array>
#include <optional>
#include <vector>

namespace engine {

// A view of the scene from its object: the object's forward is the view direction, its up the screen's up.
// Viewport coordinates run 0..1 from the bottom-left of the camera's rectangle; screen coordinates are pixels of its
// target (the screen when it has none) from the bottom-left; the z of both is the distance in front of the camera in
// world units. Enabled cameras draw every frame by depth, lowest first; disabled ones draw only when Render is called.
// Data: {"fieldOfView", "nearClipPlane", "farClipPlane", "orthographic", "orthographicSize", "depth",
// "clearFlags": "Skybox" | "SolidColor" | "Depth" | "Nothing", "backgroundColor": [r, g, b, a], "cullingMask",
// "rect": [x, y, width, height]}.
class Camera : public Component {
public:
    static constexpr const char* MainCameraTag = "MainCamera";

    // The first enabled camera tagged "MainCamera"; null when there is none.
    static Camera* Main();
    // Enabled cameras on active objects, by depth (ties in the order they were enabled).
    static std::vector<Camera*> AllCameras();
    // The union of their culling masks, without listing them.
    static int AllCamerasMask();
    // The camera drawing right now (during OnWillRenderObject); null outside drawing.
    static Camera* Current();

    // Vertical, in degrees.
    float FieldOfView() const { return fieldOfView; }
    void SetFieldOfView(float degrees) { fieldOfView = degrees; }
    // Width over height: the pixel rectangle's unless set.
    float Aspect() const;
    void SetAspect(float value) { aspect = value; }
    void ResetAspect() { aspect.reset(); }
    float NearClipPlane() const { return nearClipPlane; }
    void SetNearClipPlane(float value) { nearClipPlane = value; }
    float FarClipPlane() const { return farClipPlane; }
    void SetFarClipPlane(float value) { farClipPlane = value; }
    bool Orthographic() const { return orthographic; }
    void SetOrthographic(bool value) { orthographic = value; }
    // Half the view's height in world units, in orthographic mode.
    float OrthographicSize() const { return orthographicSize; }
    void SetOrthographicSize(float value) { orthographicSize = value; }

    // The part of the target drawn into, 0..1 ("rect"); clipped to the target.
    Rect ViewportRect() const { return viewportRect; }
    void SetViewportRect(const Rect& value) { viewportRect = value; }
    Rect PixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;

    float Depth() const { return depth; }
    void SetDepth(float value) { depth = value; }
    CameraClearFlags ClearFlags() const { return clearFlags; }
    void SetClearFlags(CameraClearFlags value) { clearFlags = value; }
    Color BackgroundColor() const { return backgroundColor; }
    void SetBackgroundColor(const Color& value) { backgroundColor = value; }

    int CullingMask() const { return cullingMask; }
    void SetCullingMask(int mask) { cullingMask = mask; }
    // Per layer, the distance beyond which its objects are not drawn; 0 uses the far plane.
    const std::array<float, LayerCount>& LayerCullDistances() const { return layerCullDistances; }
    void SetLayerCullDistances(const std::array<float, LayerCount>& distances) { layerCullDistances = distances; }
    // Cull by the distance from the camera (a sphere) instead of the depth along the view (a plane).
    bool LayerCullSpherical() const { return layerCullSpherical; }
    void SetLayerCullSpherical(bool value) { layerCullSpherical = value; }

    // Null draws to the screen.
    RenderTexture* TargetTexture() const { return targetTexture.Get(); }
    void SetTargetTexture(RenderTexture* target) { targetTexture = target; }
    bool AllowHdr() const { return allowHdr; }
    void SetAllowHdr(bool value) { allowHdr = value; }
    bool AllowMsaa() const { return allowMsaa; }
    void SetAllowMsaa(bool value) { allowMsaa = value; }

    // World to camera space (OpenGL convention: looking down -z), from the object's pose unless set by hand.
    Matrix4x4 WorldToCameraMatrix() const;
    void SetWorldToCameraMatrix(const Matrix4x4& value) { worldToCamera = value; }
    void ResetWorldToCameraMatrix() { worldToCamera.reset(); }
    Matrix4x4 CameraToWorldMatrix() const { return WorldToCameraMatrix().Inverse(); }
    // Camera to clip space, from the fields unless set by hand.
    Matrix4x4 ProjectionMatrix() const;
    void SetProjectionMatrix(const Matrix4x4& value) { projection = value; }
    void ResetProjectionMatrix() { projection.reset(); }
    // The projection with its near plane moved onto clipPlane (given in camera space, facing the camera), so
    // nothing behind that plane is drawn.
    Matrix4x4 CalculateObliqueMatrix(const Vector4& clipPlane) const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // From the near plane through the point (x and y used).
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;

    // Whether something of this layer with these world bounds would be drawn: the layer is in the culling mask,
    // the bounds are within the layer's cull distance and touch the view.
    bool Sees(int layer, const Bounds& worldBounds) const;

    // Draws this camera now, into its target, whether enabled or not.
    void Render();

    void Deserialize(const Json& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    static void SetCurrent(Camera* camera);

    float fieldOfView = 60.0f;
    std::optional<float> aspect;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    Rect viewportRect{0.0f, 0.0f, 1.0f, 1.0f};
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
    int cullingMask = LayerMask::Everything;
    std::array<float, LayerCount> layerCullDistances{};
    bool layerCullSpherical = false;
    Ref<RenderTexture> targetTexture;
    bool allowHdr = true;
    bool allowMsaa = true;
    std::optional<Matrix4x4> worldToCamera;
    std::optional<Matrix4x4> projection;
};

} // namespace engine
