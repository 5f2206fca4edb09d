/*
 * Draws one quad over the widget's drawing area with the UV rectangle stretched across it. Setting
 * the texture or the rectangle causes a new fill only when the value differs.
 */
#include "engine/ui/UITexture.h"

#include "engine/render/Texture.h"

#include <cmath>

namespace engine {

void UITexture::SetTexture(const Texture* value) {
    SetGeometryField(texture, Ref<const Texture>(value));
}

void UITexture::SetUVRect(const Rect& value) {
    SetGeometryField(uvRect, value);
}

void UITexture::MakePixelPerfect() {
    UIWidget::MakePixelPerfect();
    // A 256 pixel wide texture with a UV width of 0.5 gives a width of 128; without a texture the
    // size stays.
    if (texture) {
        SetDimensions(static_cast<int>(std::lround(texture->Width() * uvRect.width)),
                      static_cast<int>(std::lround(texture->Height() * uvRect.height)));
    }
}

void UITexture::OnFill(UIGeometry& geometry) {
    const Vector4 v = DrawingDimensions();
    geometry.verts.insert(geometry.verts.end(), {{v.x, v.y}, {v.x, v.w}, {v.z, v.w}, {v.z, v.y}});
    const float u0 = uvRect.x;
    const float v0 = uvRect.y;
    const float u1 = uvRect.x + uvRect.width;
    const float v1 = uvRect.y + uvRect.height;
    // Same corner order as the vertices: bottom-left, top-left, top-right, bottom-right.
    geometry.uvs.insert(geometry.uvs.end(), {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}});
    geometry.cols.insert(geometry.cols.end(), 4, GetColor());
}

} // namespace engine
