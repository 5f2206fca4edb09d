#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <functional>
#include <string>

namespace engine {

class SceneObject;
class UILabel;
class UITexture;

// The device layer's own screen above the game's: the store's purchase sheet, an advert, a consent form. It has a
// UI root of its own, far from the game's roots so that neither's touches reach the other's widgets, drawn by a
// camera after every other one and served by an exclusive UI camera: while a layer shows, nothing of the game can
// be touched. Each layer lies over a dimmed backdrop; the overlay goes with its last layer.
class DeviceOverlay : public Component {
public:
    static constexpr float CameraDepth = 1001.0f;
    static constexpr Vector3 RootPosition{0.0f, -20000.0f, 0.0f};
    static constexpr Color Backdrop{0.0f, 0.0f, 0.0f, 0.6f};

    // A new layer above the others, its widgets placed in UI units about the screen's centre.
    static SceneObject& AddLayer(const std::string& name);
    // Takes the layer away at once, and the overlay with its last layer.
    static void RemoveLayer(SceneObject& layer);
    // The overlay while a layer shows, else null.
    static DeviceOverlay* Current();
    int LayerCount() const { return layers; }

    // Widgets for the layers: a flat quad, a line of text and a button that runs `clicked` on a click.
    static UITexture& AddQuad(SceneObject& parent, const std::string& name, const Color& colour, Vector2 at,
                              Vector2 size, int depth);
    static UILabel& AddLabel(SceneObject& parent, const std::string& name, const std::string& text, int fontSize,
                             Vector2 at, int depth);
    static UITexture& AddButton(SceneObject& parent, const std::string& name, const std::string& text,
                                const Color& colour, Vector2 at, Vector2 size, int depth,
                                std::function<void()> clicked);

protected:
    void OnCreate() override;

private:
    int layers = 0;
};

} // namespace engine
