#pragma once

#include "engine/backends/gl/Anisotropy.h"
#include "engine/backends/gl/GlGeometry.h"
#include "engine/backends/gl/GlRenderTarget.h"
#include "engine/backends/gl/GlStatistics.h"
#include "engine/backends/gl/GlTexture.h"
#include "engine/backends/gl/TexelOpacity.h"
#include "engine/math/Vector2.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

namespace engine {
class Cubemap;
class Mesh;
class RenderTexture;
class Texture;
} // namespace engine

namespace engine::gl {

// The GPU copies of the engine's meshes, textures and render targets, by instance id. A copy is made on first use
// and uploaded again only when its object's revision moved on; copies no frame used for a while are freed, since
// the engine does not say when a mesh or texture goes away.
class GlResources {
public:
    GlResources();

    const GlGeometry& Mesh(const engine::Mesh& mesh);
    // The texture to sample for a material slot: an image, a render target's colour or plain white.
    const GlTexture& Texture(const engine::Texture* texture);
    // The same for UI batches, images premultiplied by alpha (a separate copy).
    const GlTexture& UiTexture(const engine::Texture* texture);
    // True when the UI copy samples only opaque texels between the two texture coordinates; plain white (no texture)
    // is opaque, an image without pixels in memory or a render target never is.
    bool UiTextureOpaque(const engine::Texture* texture, Vector2 uvMin, Vector2 uvMax);
    // The one colour (straight alpha) a UI quad between the two texture coordinates samples: white without a texture;
    // none where its texels differ or are not in memory.
    static std::optional<Color32> UiTextureFlatColour(const engine::Texture* texture, Vector2 uvMin, Vector2 uvMax);
    // Null (logged once) when the driver cannot make a target of that size and format.
    GlRenderTarget* Target(const RenderTexture& target);
    void ReleaseTarget(const RenderTexture& target);

    // Ends a frame: frees the copies unused for the last FramesKept frames.
    void EndFrame();
    // Where uploads are counted from now on.
    void CountInto(GlStatistics& value) { statistics = &value; }

    static constexpr std::uint64_t FramesKept = 300;

private:
    template <typename Gpu> struct Entry {
        std::unique_ptr<Gpu> gpu;
        std::uint64_t revision = 0;
        std::uint64_t lastUsed = 0;
        // For UI textures with their pixels in memory.
        std::unique_ptr<TexelOpacity> opacity;
    };
    template <typename Gpu> using Cache = std::unordered_map<int, Entry<Gpu>>;

    Entry<GlTexture>* CachedEntry(const engine::Texture& texture, Cache<GlTexture>& cache, bool premultiply);
    const GlTexture& CachedTexture(const engine::Texture* texture, Cache<GlTexture>& cache, bool premultiply);
    void UploadImage(const engine::Texture& texture, Entry<GlTexture>& entry, bool premultiply);
    // The six face images; a white flat texture, logged, when they cannot be read.
    void UploadCube(const Cubemap& cube, GlTexture& gpu);
    void CountUpload(std::int64_t bytes) const;

    Anisotropy anisotropy;
    Cache<GlGeometry> meshes;
    Cache<GlTexture> textures;
    Cache<GlTexture> uiTextures;
    Cache<GlRenderTarget> targets;
    GlTexture white;
    std::uint64_t frame = 1;
    GlStatistics* statistics = nullptr;
};

} // namespace engine::gl
