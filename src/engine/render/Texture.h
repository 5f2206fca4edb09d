#pragma once

#include "engine/render/Revision.h"
#include "engine/resources/Asset.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp, Mirror };

// A texture as game code holds it: size and sampling settings. Pixels live in the drawing back end (or, for
// images, with the loader that reads them); headless there are none. Data ("<name>.json"): {"width", "height",
// "filterMode": "Point" | "Bilinear" | "Trilinear", "wrapMode": "Repeat" | "Clamp" | "Mirror", "anisoLevel"}.
class Texture : public Asset {
public:
    static constexpr int MaxAnisoLevel = 16;

    int Width() const { return width; }
    int Height() const { return height; }

    FilterMode GetFilterMode() const { return filterMode; }
    void SetFilterMode(FilterMode value);
    TextureWrapMode WrapMode() const { return wrapMode; }
    void SetWrapMode(TextureWrapMode value);
    // Anisotropic filtering: 0 or 1 is off, up to MaxAnisoLevel; values outside are clamped.
    int AnisoLevel() const { return anisoLevel; }
    void SetAnisoLevel(int value);

    // Goes up with every change of size, pixels or sampling.
    std::uint64_t GetRevision() const { return revision.Value(); }

    bool Deserialize(const Json& data) override;

protected:
    // Sizes below 1 are kept at 1; the caller has checked and reported bad input.
    void SetSize(int newWidth, int newHeight);
    void MarkChanged() { revision.Bump(); }

private:
    int width = 1;
    int height = 1;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    int anisoLevel = 1;
    Revision revision;
};

} // namespace engine
