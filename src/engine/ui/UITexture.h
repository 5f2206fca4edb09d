#pragma once

#include "engine/core/Object.h"
#include "engine/math/Rect.h"
#include "engine/ui/UIWidget.h"

namespace engine {

class Texture;

// Draws a whole texture, an image or a render target (or the part its UV rectangle picks), or a plain colour quad
// without one.
class UITexture : public UIWidget {
public:
    const Texture* MainTexture() const override { return texture.Get(); }
    void SetTexture(const Texture* value);
    // In texture coordinates, (0, 0) the image's bottom-left corner.
    const Rect& UVRect() const { return uvRect; }
    void SetUVRect(const Rect& value);
    // Sizes the widget to the texture's pixels times the UV rectangle.
    void MakePixelPerfect() override;

protected:
    void OnFill(UIGeometry& geometry) override;

private:
    Ref<const Texture> texture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace engine
