/*
 * Applies size and sampling settings to a texture and raises its revision only when a stored value
 * really differs. Deserialize goes through the same setters, so reading values the texture already
 * has leaves the revision alone.
 */
#include "engine/render/Texture.h"

#include "engine/core/Json.h"
#include "engine/core/JsonEnum.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

namespace {

constexpr std::array<const char*, 3> FilterNames = {"Point", "Bilinear", "Trilinear"};
constexpr std::array<const char*, 3> WrapNames = {"Repeat", "Clamp", "Mirror"};

} // namespace

void Texture::SetFilterMode(FilterMode value) {
    if (filterMode != value) {
        filterMode = value;
        MarkChanged();
    }
}

void Texture::SetWrapMode(TextureWrapMode value) {
    if (wrapMode != value) {
        wrapMode = value;
        MarkChanged();
    }
}

void Texture::SetAnisoLevel(int value) {
    // Clamping comes before the comparison, so asking for 20 on a texture already at 16 is no
    // change.
    value = std::clamp(value, 0, MaxAnisoLevel);
    if (anisoLevel != value) {
        anisoLevel = value;
        MarkChanged();
    }
}

void Texture::SetSize(int newWidth, int newHeight) {
    newWidth = std::max(newWidth, 1);
    newHeight = std::max(newHeight, 1);
    if (width != newWidth || height != newHeight) {
        width = newWidth;
        height = newHeight;
        MarkChanged();
    }
}

bool Texture::Deserialize(const Json& data) {
    if (!data.is_object()) {
        return false;
    }
    // The current size is the fallback, so data with only a width keeps the height.
    const int readWidth = JsonValue(data, "width", width);
    const int readHeight = JsonValue(data, "height", height);
    // One bad side rejects both: 0 x 64 keeps the old size, while the sampling fields below are
    // still read.
    if (readWidth < 1 || readHeight < 1) {
        Log::Warning("Texture '{}': a size of {} x {} is not possible; it stays {} x {}", Name(), readWidth, readHeight,
                     width, height);
    } else {
        SetSize(readWidth, readHeight);
    }
    SetFilterMode(ReadEnum(data, "filterMode", FilterNames, filterMode));
    SetWrapMode(ReadEnum(data, "wrapMode", WrapNames, wrapMode));
    SetAnisoLevel(JsonValue(data, "anisoLevel", anisoLevel));
    return true;
}

} // namespace engine
