#pragma once

#include "engine/math/Color32.h"
#include "engine/render/Texture.h"

#include <string>
#include <vector>

namespace engine {

// An image texture. Its pixels come from an image file under content/ (read by the drawing back end's loader) or
// from code (SetPixels32, then Apply). Data: the Texture fields and {"image": "<path below content/>"}.
class Texture2D : public Texture {
public:
    Texture2D() = default;
    Texture2D(int width, int height);

    const std::string& ImagePath() const { return imagePath; }

    // Rows from the bottom; refused (false, logged) unless there are width x height pixels.
    bool SetPixels32(int width, int height, std::vector<Color32> values);
    const std::vector<Color32>& Pixels32() const { return pixels; }
    // Hands changed pixels to the drawing back end.
    void Apply() { MarkChanged(); }

    bool Deserialize(const Json& data) override;

private:
    std::string imagePath;
    std::vector<Color32> pixels;
};

} // namespace engine
