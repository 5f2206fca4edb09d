/*
 * Holds an image texture's pixels and image path, leaving size and sampling to the base class.
 */
#include "engine/render/Texture2D.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace engine {

Texture2D::Texture2D(int width, int height) {
    SetSize(width, height);
}

bool Texture2D::SetPixels32(int width, int height, std::vector<Color32> values) {
    // The cast comes before the multiplication so the product does not overflow int.
    if (width < 1 || height < 1 || values.size() != static_cast<std::size_t>(width) * height) {
        Log::Error("Texture '{}': {} pixels do not make an image of {} x {}; pixels kept", Name(), values.size(), width,
                   height);
        return false;
    }
    // A new size already raises the revision; new pixels at the same size need Apply.
    SetSize(width, height);
    pixels = std::move(values);
    return true;
}

bool Texture2D::Deserialize(const Json& data) {
    if (!Texture::Deserialize(data)) {
        return false;
    }
    imagePath = JsonValue<std::string>(data, "image", imagePath);
    return true;
}

} // namespace engine
