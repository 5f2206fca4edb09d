/*
 * Builds one overlay object on demand and stacks layers on it, each a child object with its own
 * panel, a full-screen backdrop and whatever quads, labels and buttons the caller puts in. A
 * single static reference holds the overlay; it is filled when a layer is added while none exists
 * and emptied when the layer count falls to zero. The count also supplies a new panel's depth, so
 * each AddLayer must be paired with one RemoveLayer.
 */
#include "engine/device/DeviceOverlay.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITexture.h"

#include <cmath>

namespace engine {

namespace {

constexpr int ButtonFontSize = 26;

// An empty reference means that no overlay is up. As a function-local static it is built at the
// first call.
Ref<DeviceOverlay>& Shown() {
    static Ref<DeviceOverlay> shown;
    return shown;
}

SceneObject& AddChild(SceneObject& parent, const std::string& name, Vector2 at) {
    SceneObject& child = SceneObject::Create(name);
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    child.GetTransform().SetLocalPosition({at.x, at.y, 0.0f});
    return child;
}

// Rounds to the nearest whole unit, halves away from zero: 2.5 gives 3, where a bare cast would
// cut it to 2.
int Whole(float units) {
    return static_cast<int>(std::lround(units));
}

} // namespace

void DeviceOverlay::OnCreate() {
    SceneObject& object = GetSceneObject();
    object.GetTransform().SetPosition(RootPosition);
    object.AddComponent<UIRoot>();
    Camera& view = object.AddComponent<Camera>();
    view.SetDepth(CameraDepth);
    view.SetClearFlags(CameraClearFlags::Depth);
    view.SetCullingMask(0);
    object.AddComponent<UICamera>().exclusive = true;
}

DeviceOverlay* DeviceOverlay::Current() {
    return Shown().Get();
}

SceneObject& DeviceOverlay::AddLayer(const std::string& name) {
    if (!Shown()) {
        SceneObject& object = SceneObject::Create("Device Overlay");
        KeepAcrossSceneLoads(&object);
        // The backdrop's size below is read from the UIRoot that OnCreate adds, so OnCreate has to
        // have run before that.
        Shown() = &object.AddComponent<DeviceOverlay>();
    }
    DeviceOverlay& overlay = *Shown();
    SceneObject& layer = AddChild(overlay.GetSceneObject(), name, {});
    // Counted up before use: with one layer showing, the count goes from 1 to 2 and the new panel
    // gets depth 2.
    layer.AddComponent<UIPanel>().SetDepth(++overlay.layers);
    // The whole screen and more, whatever its shape: the backdrop takes every touch that misses the layer's widgets.
    const float side = static_cast<float>(overlay.GetSceneObject().GetComponent<UIRoot>()->ActiveHeight()) * 4.0f;
    AddQuad(layer, "Backdrop", Backdrop, {}, {side, side}, 0).GetSceneObject().AddComponent<UICollider>();
    return layer;
}

void DeviceOverlay::RemoveLayer(SceneObject& layer) {
    DeviceOverlay* overlay = Current();
    layer.SetActive(false);
    Destroy(&layer);
    if (overlay != nullptr && --overlay->layers <= 0) {
        // Emptied before the object is destroyed, so Current() answers null from here on and the
        // next AddLayer builds a fresh overlay instead of using the one on its way out.
        Shown() = nullptr;
        overlay->GetSceneObject().SetActive(false);
        Destroy(&overlay->GetSceneObject());
    }
}

UITexture& DeviceOverlay::AddQuad(SceneObject& parent, const std::string& name, const Color& colour, Vector2 at,
                                  Vector2 size, int depth) {
    UITexture& quad = AddChild(parent, name, at).AddComponent<UITexture>();
    quad.SetColor(colour);
    quad.SetDepth(depth);
    quad.SetDimensions(Whole(size.x), Whole(size.y));
    return quad;
}

UILabel& DeviceOverlay::AddLabel(SceneObject& parent, const std::string& name, const std::string& text, int fontSize,
                                 Vector2 at, int depth) {
    UILabel& label = AddChild(parent, name, at).AddComponent<UILabel>();
    label.SetFontSize(fontSize);
    label.SetOverflow(UILabel::Overflow::ResizeFreely);
    label.SetLiteralText(text);
    label.SetDepth(depth);
    return label;
}

UITexture& DeviceOverlay::AddButton(SceneObject& parent, const std::string& name, const std::string& text,
                                    const Color& colour, Vector2 at, Vector2 size, int depth,
                                    std::function<void()> clicked) {
    UITexture& button = AddQuad(parent, name, colour, at, size, depth);
    button.GetSceneObject().AddComponent<UICollider>();
    // The listener keeps its own copy of the callable for as long as it holds this handler.
    // `clicked` must not be empty, since calling an empty std::function throws.
    UIEventListener::Get(button.GetSceneObject()).onClick = [clicked = std::move(clicked)](SceneObject&) { clicked(); };
    // A child at the button's centre, so it moves with the button; one depth higher, so a button
    // at 3 has its text at 4.
    AddLabel(button.GetSceneObject(), "Label", text, ButtonFontSize, {}, depth + 1);
    return button;
}

} // namespace engine
