/*
 * Builds an atlas from JSON, or from an image handed over in code, and keeps the sprites that fit
 * it. Deserialize loads the image first, because AddSprites measures each candidate against it,
 * and then passes on the sprite list. FromImage takes the same path for an image already in
 * memory. AddSprites makes rectangles and borders consistent, so GetSprite and GetListOfSprites
 * only meet entries that lie inside the image.
 */
#include "engine/ui/UIAtlas.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/resources/Content.h"

#include <algorithm>

namespace engine {

void from_json(const Json& data, UISpriteData& sprite) {
    sprite.name = JsonValue<std::string>(data, "name", "");
    sprite.x = JsonValue(data, "x", 0);
    sprite.y = JsonValue(data, "y", 0);
    sprite.width = JsonValue(data, "width", 0);
    sprite.height = JsonValue(data, "height", 0);
    // Negative borders become 0 here; the upper limit waits for AddSprites, which knows the sprite
    // fits the image.
    sprite.borderLeft = std::max(0, JsonValue(data, "borderLeft", 0));
    sprite.borderRight = std::max(0, JsonValue(data, "borderRight", 0));
    sprite.borderTop = std::max(0, JsonValue(data, "borderTop", 0));
    sprite.borderBottom = std::max(0, JsonValue(data, "borderBottom", 0));
}

void to_json(Json& data, const UISpriteData& sprite) {
    data = Json{{"name", sprite.name},
                {"x", sprite.x},
                {"y", sprite.y},
                {"width", sprite.width},
                {"height", sprite.height},
                {"borderLeft", sprite.borderLeft},
                {"borderRight", sprite.borderRight},
                {"borderTop", sprite.borderTop},
                {"borderBottom", sprite.borderBottom}};
}

bool UIAtlas::Deserialize(const Json& data) {
    const std::string imagePath = JsonValue<std::string>(data, "image", "");
    pixelSize = JsonValue(data, "pixelSize", 1.0f);
    // The negated comparison catches NaN as well as zero and negative sizes.
    if (!(pixelSize > 0.0f)) {
        pixelSize = 1.0f;
    }
    if (imagePath.empty()) {
        Log::Error("The atlas '{}' names no image", Name());
        return false;
    }
    std::string error;
    image = Image::Load(Content::Root() / imagePath, error);
    if (!image) {
        Log::Error("The atlas '{}' cannot load its image '{}': {}", Name(), imagePath, error);
        return false;
    }
    std::vector<UISpriteData> candidates;
    if (auto list = data.find("sprites"); list != data.end() && list->is_array()) {
        for (const Json& entry : *list) {
            candidates.push_back(entry.get<UISpriteData>());
        }
    }
    AddSprites(std::move(candidates));
    return true;
}

void UIAtlas::AddSprites(std::vector<UISpriteData> candidates) {
    for (UISpriteData& sprite : candidates) {
        const bool inside = sprite.width > 0 && sprite.height > 0 && sprite.x >= 0 && sprite.y >= 0 &&
                            sprite.x + sprite.width <= image->Width() && sprite.y + sprite.height <= image->Height();
        if (sprite.name.empty() || !inside) {
            Log::Warning("The atlas '{}' drops the sprite '{}': it is unnamed or lies outside its {}x{} image", Name(),
                         sprite.name, image->Width(), image->Height());
            continue;
        }
        // Left and bottom are limited first and the opposite side gets what remains, so a pair
        // never exceeds the sprite: a width of 10 with borders 8 and 6 keeps 8 on the left and 2
        // on the right.
        sprite.borderLeft = std::min(sprite.borderLeft, sprite.width);
        sprite.borderRight = std::min(sprite.borderRight, sprite.width - sprite.borderLeft);
        sprite.borderBottom = std::min(sprite.borderBottom, sprite.height);
        sprite.borderTop = std::min(sprite.borderTop, sprite.height - sprite.borderBottom);
        sprites.push_back(std::move(sprite));
    }
}

// Searches in order, so the first of two equal names wins. The pointer leads into the sprites
// vector and does not survive a change to it.
const UISpriteData* UIAtlas::GetSprite(std::string_view spriteName) const {
    auto found = std::find_if(sprites.begin(), sprites.end(),
                              [&](const UISpriteData& sprite) { return sprite.name == spriteName; });
    return found == sprites.end() ? nullptr : &*found;
}

std::vector<std::string> UIAtlas::GetListOfSprites() const {
    std::vector<std::string> names;
    for (const UISpriteData& sprite : sprites) {
        names.push_back(sprite.name);
    }
    return names;
}

std::unique_ptr<UIAtlas> UIAtlas::FromImage(std::unique_ptr<Image> image, std::vector<UISpriteData> sprites) {
    auto atlas = std::make_unique<UIAtlas>();
    // The name is read before the image is moved away below.
    atlas->SetName(image ? image->Name() : "");
    // A 1x1 image stands in for a null one, because AddSprites, Texture and SourceImage
    // dereference it.
    atlas->image = image ? std::move(image) : std::make_unique<Image>(1, 1);
    atlas->AddSprites(std::move(sprites));
    return atlas;
}

} // namespace engine
