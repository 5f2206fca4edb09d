#pragma once

#include "engine/render/Texture.h"

namespace engine {

enum class RenderTextureFormat { ARGB32, RGB565, ARGBHalf, R8, Default };

// An image a camera draws into. Made in code; the drawing back end allocates its storage on first use (or on
// Create) and frees it on Release. Size and format are fixed once made.
class RenderTexture : public Texture {
public:
    struct Descriptor {
        int width = 256;
        int height = 256;
        // Bits of the depth buffer: 0 (none), 16 or 24.
        int depthBits = 16;
        RenderTextureFormat format = RenderTextureFormat::Default;
        // Samples per pixel of multisample anti-aliasing: 1 (off), 2, 4 or 8.
        int antiAliasing = 1;
        bool useMipMap = false;
        bool autoGenerateMips = false;
    };

    // Bad values are reported and replaced by the nearest possible one.
    explicit RenderTexture(const Descriptor& descriptor);
    ~RenderTexture() override;

    const Descriptor& GetDescriptor() const { return descriptor; }
    int DepthBits() const { return descriptor.depthBits; }
    RenderTextureFormat Format() const { return descriptor.format; }
    int AntiAliasing() const { return descriptor.antiAliasing; }

    // Whether the back end holds storage for it now.
    bool IsCreated() const { return created; }
    void Create();
    // Frees the storage; drawing into it again allocates anew.
    void Release();

private:
    friend class RenderSystem;
    void MarkCreated() { created = true; }

    Descriptor descriptor;
    bool created = false;
};

} // namespace engine
