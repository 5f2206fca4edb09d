#pragma once

#include "engine/render/Texture.h"

#include <array>
#include <string>

namespace engine {

enum class CubemapFace { PositiveX, NegativeX, PositiveY, NegativeY, PositiveZ, NegativeZ };

// Six square images around a point, for reflections and skies. Data: the Texture fields and
// {"faces": ["+x", "-x", "+y", "-y", "+z", "-z" image paths below content/]}.
class Cubemap : public Texture {
public:
    static constexpr int FaceCount = 6;

    const std::string& FaceImagePath(CubemapFace face) const { return faces[static_cast<std::size_t>(face)]; }

    bool Deserialize(const Json& data) override;

private:
    std::array<std::string, FaceCount> faces;
};

} // namespace engine
