/*
 * Turns a camera's pose and lens fields into matrices, and builds point conversions, picking rays
 * and culling on them. World points go through the view matrix and the projection to viewport
 * points, then through the pixel rectangle to the screen; the opposite conversions run that path
 * backwards. Matrices are worked out afresh on each call, so a changed field, target or screen
 * size counts at once. Enabled cameras share one list, kept by OnEnable and OnDisable, which Main,
 * AllCameras and AllCamerasMask read.
 */
#include "engine/render/Camera.h"

#include "engine/core/Json.h"
#include "engine/core/JsonEnum.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/JsonVectors.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr std::array<const char*, 4> ClearFlagNames = {"Skybox", "SolidColor", "Depth", "Nothing"};

// Enabled cameras in the order they were enabled.
std::vector<Camera*>& EnabledCameras() {
    // Built on first use, so it is ready whatever the order of static initialisation. The pointers
    // are not owned: a camera is listed from OnEnable to OnDisable.
    static std::vector<Camera*> cameras;
    return cameras;
}

Camera* current = nullptr;

float SignOrZero(float value) {
    return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f);
}

// Where a point of the target (pixels) or a size lands when the rectangle is clipped to the target.
Rect ClippedViewport(const Rect& rect) {
    const float xMin = std::clamp(rect.x, 0.0f, 1.0f);
    const float yMin = std::clamp(rect.y, 0.0f, 1.0f);
    // The far edge is clamped by itself, so a rectangle hanging over the border loses the part
    // outside: x -0.25 with width 0.5 becomes 0 to 0.25.
    const float xMax = std::clamp(rect.x + rect.width, 0.0f, 1.0f);
    const float yMax = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    // A negative width or height ends as an empty rectangle, not an inverted one.
    return Rect::MinMaxRect(xMin, yMin, std::max(xMin, xMax), std::max(yMin, yMax));
}

} // namespace

Camera* Camera::Main() {
    // Walks in enabling order, so of two tagged cameras the one enabled first wins, whatever their
    // depths.
    for (Camera* camera : EnabledCameras()) {
        if (camera->IsActiveAndEnabled() && camera->GetSceneObject().HasTag(MainCameraTag)) {
            return camera;
        }
    }
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> cameras;
    for (Camera* camera : EnabledCameras()) {
        if (camera->IsActiveAndEnabled()) {
            cameras.push_back(camera);
        }
    }
    // Stable, because cameras of equal depth must keep their enabling order. The result is a copy,
    // so a caller may enable or disable cameras while walking it.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
    return cameras;
}

int Camera::AllCamerasMask() {
    int mask = LayerMask::Nothing;
    for (const Camera* camera : EnabledCameras()) {
        if (camera->IsActiveAndEnabled()) {
            mask |= camera->CullingMask();
        }
    }
    return mask;
}

Camera* Camera::Current() {
    return current;
}

void Camera::SetCurrent(Camera* camera) {
    current = camera;
}

void Camera::OnEnable() {
    EnabledCameras().push_back(this);
}

void Camera::OnDisable() {
    std::erase(EnabledCameras(), this);
    // Keeps Current from handing out a camera that was disabled while it was drawing.
    if (current == this) {
        current = nullptr;
    }
}

float Camera::Aspect() const {
    if (aspect) {
        return *aspect;
    }
    const Rect pixels = PixelRect();
    // Taken from the clipped rectangle: the left half of a 1920 x 1080 screen gives 960 / 1080,
    // about 0.89. An empty rectangle gives 1 instead of a division by zero.
    return pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

Rect Camera::PixelRect() const {
    const RenderTexture* target = TargetTexture();
    const auto targetWidth = static_cast<float>(target ? target->Width() : Screen::Width());
    const auto targetHeight = static_cast<float>(target ? target->Height() : Screen::Height());
    const Rect clipped = ClippedViewport(viewportRect);
    return {clipped.x * targetWidth, clipped.y * targetHeight, clipped.width * targetWidth,
            clipped.height * targetHeight};
}

int Camera::PixelWidth() const {
    return static_cast<int>(std::lround(PixelRect().width));
}

int Camera::PixelHeight() const {
    return static_cast<int>(std::lround(PixelRect().height));
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    if (worldToCamera) {
        return *worldToCamera;
    }
    const Transform& transform = GetTransform();
    // Unit scale on purpose: the object's own scale must not stretch the view.
    const Matrix4x4 cameraToWorld = Matrix4x4::TRS(transform.Position(), transform.Rotation(), Vector3::One());
    // The inverse acts first, then z is flipped, since the object looks along +z and camera space
    // along -z: a point 5 units ahead gets z = -5.
    return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * cameraToWorld.Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
    // A matrix set by hand wins outright; field of view, aspect, clip planes and the orthographic
    // switch then have no effect here.
    if (projection) {
        return *projection;
    }
    const float ratio = Aspect();
    if (orthographic) {
        return Matrix4x4::Ortho(-orthographicSize * ratio, orthographicSize * ratio, -orthographicSize,
                                orthographicSize, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, ratio, nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::CalculateObliqueMatrix(const Vector4& clipPlane) const {
    Matrix4x4 result = ProjectionMatrix();
    // The corner of the far plane lying furthest to the plane's inner side, brought back to camera
    // space. A plane facing straight ahead has x and y of 0 and picks the middle of the far plane.
    const Vector4 corner = result.Inverse() * Vector4(SignOrZero(clipPlane.x), SignOrZero(clipPlane.y), 1.0f, 1.0f);
    const Vector4 scaled = clipPlane * (2.0f / Vector4::Dot(clipPlane, corner));
    for (int column = 0; column < 4; ++column) {
        // Clip z becomes the scaled plane's distance minus w. On the plane that is -w, the near
        // limit; at the corner the scaling makes it 2 - 1 = 1 = w, so the corner stays on the far
        // limit.
        result(2, column) = scaled[column] - result(3, column);
    }
    return result;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = ProjectionMatrix() * Vector4(view, 1.0f);
    // The z is the plain distance ahead, not clip depth, which ViewportToWorldPoint relies on.
    return {(clip.x / clip.w + 1.0f) * 0.5f, (clip.y / clip.w + 1.0f) * 0.5f, -view.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Matrix4x4 clipToCamera = ProjectionMatrix().Inverse();
    const float ndcX = viewport.x * 2.0f - 1.0f;
    const float ndcY = viewport.y * 2.0f - 1.0f;
    const Vector3 nearPoint = clipToCamera.MultiplyPoint({ndcX, ndcY, -1.0f});
    const Vector3 farPoint = clipToCamera.MultiplyPoint({ndcX, ndcY, 1.0f});
    // Along the line through both planes, the point at the asked distance in front of the camera.
    const float span = nearPoint.z - farPoint.z;
    // With planes at 0.3 and 1000 and an asked distance of 10, t is (10 - 0.3) / 999.7, and the
    // view z comes out at -10. Working on the line serves perspective and orthographic views
    // alike.
    const float t = span != 0.0f ? (viewport.z + nearPoint.z) / span : 0.0f;
    const Vector3 view = nearPoint + (farPoint - nearPoint) * t;
    return CameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    const Rect pixels = PixelRect();
    // An empty rectangle gives 0 rather than infinity.
    return {pixels.width > 0.0f ? (screen.x - pixels.x) / pixels.width : 0.0f,
            pixels.height > 0.0f ? (screen.y - pixels.y) / pixels.height : 0.0f, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    const Rect pixels = PixelRect();
    return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    // Both ends are unprojected, so the ray is right for orthographic views too, where rays run
    // parallel instead of meeting at the camera.
    const Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    const Vector3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, farClipPlane});
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

bool Camera::Sees(int layer, const Bounds& worldBounds) const {
    if (!LayerMask::Contains(cullingMask, layer)) {
        return false;
    }
    const Matrix4x4 cameraToWorld = CameraToWorldMatrix();
    const Vector3 position = cameraToWorld.MultiplyPoint3x4(Vector3::Zero());
    const float cullDistance = layerCullDistances[static_cast<std::size_t>(layer) % LayerCount];
    if (cullDistance > 0.0f) {
        const Vector3 min = worldBounds.Min();
        const Vector3 max = worldBounds.Max();
        float distance = 0.0f;
        if (layerCullSpherical) {
            // Clamping the position into the box gives the box's nearest point; a camera inside
            // the box gets distance 0.
            distance = Vector3::Distance(position, Vector3::Min(Vector3::Max(position, min), max));
        } else {
            const Vector3 forward = cameraToWorld.MultiplyVector({0.0f, 0.0f, -1.0f}).Normalized();
            const Vector3& e = worldBounds.extents;
            // Depth of the box's nearest corner: the centre's depth less the extents projected on
            // the view direction. A box centred 10 ahead and reaching 2 towards the camera counts
            // as 8.
            distance = Vector3::Dot(forward, worldBounds.center - position) -
                       (std::fabs(forward.x) * e.x + std::fabs(forward.y) * e.y + std::fabs(forward.z) * e.z);
        }
        if (distance > cullDistance) {
            return false;
        }
    }
    // The box is out when it lies wholly behind one of the six frustum planes.
    const Matrix4x4 clip = ProjectionMatrix() * WorldToCameraMatrix();
    const Vector4 w = clip.GetRow(3);
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {1.0f, -1.0f}) {
            // A visible point has x, y and z between -w and w, so w + x >= 0 is one side plane and
            // w - x >= 0 its opposite. Only the sign is used, so the planes need no normalising.
            const Vector4 plane = w + clip.GetRow(axis) * side;
            const Vector3 normal = plane;
            // The corner furthest along the plane's inward normal; if even that one is behind, the
            // whole box is. A box beyond a frustum corner can still pass, so the test errs towards
            // drawing.
            const Vector3 farthest =
                worldBounds.center + Vector3{normal.x >= 0.0f ? worldBounds.extents.x : -worldBounds.extents.x,
                                             normal.y >= 0.0f ? worldBounds.extents.y : -worldBounds.extents.y,
                                             normal.z >= 0.0f ? worldBounds.extents.z : -worldBounds.extents.z};
            if (Vector3::Dot(normal, farthest) + plane.w < 0.0f) {
                return false;
            }
        }
    }
    return true;
}

void Camera::Render() {
    RenderSystem::RenderNow(*this);
}

void Camera::Deserialize(const Json& data) {
    // Each field's present value is the fallback for its key.
    fieldOfView = JsonValue(data, "fieldOfView", fieldOfView);
    nearClipPlane = JsonValue(data, "nearClipPlane", nearClipPlane);
    farClipPlane = JsonValue(data, "farClipPlane", farClipPlane);
    orthographic = JsonValue(data, "orthographic", orthographic);
    orthographicSize = JsonValue(data, "orthographicSize", orthographicSize);
    depth = JsonValue(data, "depth", depth);
    clearFlags = ReadEnum(data, "clearFlags", ClearFlagNames, clearFlags);
    backgroundColor = ReadColor(data, "backgroundColor", backgroundColor);
    cullingMask = JsonValue(data, "cullingMask", cullingMask);
    const auto rect = JsonValue<std::vector<float>>(data, "rect", {});
    // Any other count of numbers leaves the viewport as it was.
    if (rect.size() == 4) {
        viewportRect = {rect[0], rect[1], rect[2], rect[3]};
    }
}

} // namespace engine
