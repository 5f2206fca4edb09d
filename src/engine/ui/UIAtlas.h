#pragma once

#include "engine/render/Texture2D.h"
#include "engine/resources/Asset.h"
#include "engine/resources/Image.h"
#include "engine/ui/UISpriteData.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Named sprites cut from one image. Loaded by name from content/ ("<name>.json"):
//   {"image": "ui/atlases/StarterAtlas.svg", "pixelSize": 1,
//    "sprites": [{"name": "Button", "x": 0, "y": 0, "width": 64, "height": 64,
//                 "borderLeft": 16, "borderRight": 16, "borderTop": 16, "borderBottom": 16}]}
// The image path is relative to content/; SVG art is drawn with librsvg when the atlas loads, other images are read
// with stb_image. Sprites outside the image are dropped with a logged reason.
class UIAtlas : public Asset {
public:
    bool Deserialize(const Json& data) override;

    // The sprite of that name, or null.
    const UISpriteData* GetSprite(std::string_view spriteName) const;
    const std::vector<UISpriteData>& Sprites() const { return sprites; }
    std::vector<std::string> GetListOfSprites() const;
    // The atlas image for drawing, and its pixels.
    const Texture2D* Texture() const { return image->AsTexture(); }
    const Image& SourceImage() const { return *image; }
    // UI units per atlas pixel, for art drawn at a higher resolution than it is shown.
    float PixelSize() const { return pixelSize; }

    // An atlas made in code, for tools and tests.
    static std::unique_ptr<UIAtlas> FromImage(std::unique_ptr<Image> image, std::vector<UISpriteData> sprites);

private:
    void AddSprites(std::vector<UISpriteData> candidates);

    std::unique_ptr<Image> image;
    std::vector<UISpriteData> sprites;
    float pixelSize = 1.0f;
};

} // namespace engine
