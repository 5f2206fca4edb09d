/*
 * Looks up the GPU copy of an engine object by instance id, stamps it with the current frame
 * number and uploads again only if there is no copy yet or the revision differs. Material and UI
 * textures share one path through CachedTexture but keep separate caches, because UI pixels are
 * premultiplied by alpha. Render targets leave that path early and live in their own cache until
 * ReleaseTarget drops them. EndFrame moves the frame number on and frees meshes and textures that
 * have gone unused for long enough, so a returned reference should not be held across frames.
 */
#include "engine/backends/gl/GlResources.h"

#include "engine/core/Log.h"
#include "engine/render/Cubemap.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Content.h"

#include <array>
#include <filesystem>
#include <string>

namespace engine::gl {

namespace {

// The sum stands on the left because the numbers are unsigned: frame - kept would wrap round
// during the first frames. With 300 kept, an entry last used in frame 10 stays while the counter
// is 310 and goes when it reaches 311.
template <typename CacheType> void ForgetUnused(CacheType& cache, std::uint64_t frame, std::uint64_t kept) {
    std::erase_if(cache, [&](const auto& entry) { return entry.second.lastUsed + kept < frame; });
}

// Trilinear gives GL_LINEAR too, which is what magnification needs: GL accepts no mipmap filter
// there.
GLint Filter(FilterMode mode) {
    return mode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
}

GLint Wrap(TextureWrapMode mode) {
    switch (mode) {
    case TextureWrapMode::Clamp:
        return GL_CLAMP_TO_EDGE;
    case TextureWrapMode::Mirror:
        return GL_MIRRORED_REPEAT;
    default:
        return GL_REPEAT;
    }
}

// Trilinear textures get their mipmaps here, after their pixels, and the anisotropic level where the driver offers
// it; the other modes sample the base image only.
void ApplySampling(const engine::Texture& texture, const Anisotropy& anisotropy) {
    // Every call here acts on whatever is bound to GL_TEXTURE_2D on the active unit, so it has to
    // run straight after the upload, with that texture still bound.
    const bool mipmapped = texture.GetFilterMode() == FilterMode::Trilinear;
    if (mipmapped) {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    // GL's default minifying filter expects mipmaps, so a texture without them must be given a
    // plain filter or it counts as incomplete and cannot be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmapped ? GL_LINEAR_MIPMAP_LINEAR : Filter(texture.GetFilterMode()));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, Filter(texture.GetFilterMode()));
    // The anisotropy parameter belongs to an extension; setting it where the driver lacks it
    // raises a GL error.
    if (mipmapped && anisotropy.offered) {
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy.Level(texture.AnisoLevel()));
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, Wrap(texture.WrapMode()));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, Wrap(texture.WrapMode()));
}

} // namespace

// The white pixel is what CachedTexture hands out for a null texture or an unusable render target.
// Uploading it needs a current GL context at construction.
GlResources::GlResources() : anisotropy(Anisotropy::Query()) {
    const Color32 pixel(255, 255, 255, 255);
    white.Upload(1, 1, &pixel);
}

const GlGeometry& GlResources::Mesh(const engine::Mesh& mesh) {
    Entry<GlGeometry>& entry = meshes[mesh.GetInstanceID()];
    entry.lastUsed = frame;
    // The null test catches a new entry even when the object's revision equals the entry's initial
    // 0. A changed mesh is uploaded into the same GlGeometry, so references to it stay good.
    if (!entry.gpu || entry.revision != mesh.GetRevision()) {
        if (!entry.gpu) {
            entry.gpu = std::make_unique<GlGeometry>();
        }
        entry.gpu->Upload({mesh.Vertices(), mesh.Normals(), mesh.Uv(), mesh.Colors(), mesh.Triangles()},
                          mesh.IsDynamic());
        entry.revision = mesh.GetRevision();
        CountUpload(
            static_cast<std::int64_t>(mesh.Vertices().size() * sizeof(Vector3) +
                                      mesh.Normals().size() * sizeof(Vector3) + mesh.Uv().size() * sizeof(Vector2) +
                                      mesh.Colors().size() * sizeof(Color) + mesh.Triangles().size() * sizeof(int)));
    }
    return *entry.gpu;
}

const GlTexture& GlResources::Texture(const engine::Texture* texture) {
    return CachedTexture(texture, textures, false);
}

const GlTexture& GlResources::UiTexture(const engine::Texture* texture) {
    return CachedTexture(texture, uiTextures, true);
}

bool GlResources::UiTextureOpaque(const engine::Texture* texture, Vector2 uvMin, Vector2 uvMax) {
    if (!texture) {
        return true;
    }
    // Render targets must be turned away before CachedEntry, which would treat one as an image
    // without pixels and upload a white texel for it.
    if (dynamic_cast<const RenderTexture*>(texture)) {
        return false;
    }
    const Entry<GlTexture>* entry = CachedEntry(*texture, uiTextures, true);
    // The opacity table exists only for images whose pixels were in memory at upload; one loaded
    // from its file has none and counts as not opaque.
    return entry->opacity && entry->opacity->Opaque(uvMin, uvMax, texture->WrapMode() == TextureWrapMode::Clamp);
}

std::optional<Color32> GlResources::UiTextureFlatColour(const engine::Texture* texture, Vector2 uvMin, Vector2 uvMax) {
    if (!texture) {
        return Color32(255, 255, 255, 255);
    }
    // Reads the engine's own pixels and never touches the GPU copy, so asking causes no upload and
    // does not keep a texture alive.
    const auto* image = dynamic_cast<const Texture2D*>(texture);
    if (!image || image->Pixels32().empty()) {
        return std::nullopt;
    }
    return TexelOpacity::FlatColour(image->Width(), image->Height(), image->Pixels32().data(), uvMin, uvMax);
}

// The pointer stays valid while other entries are added, since an unordered_map does not move its
// elements; only erasing the entry ends it.
GlResources::Entry<GlTexture>* GlResources::CachedEntry(const engine::Texture& texture, Cache<GlTexture>& cache,
                                                        bool premultiply) {
    Entry<GlTexture>& entry = cache[texture.GetInstanceID()];
    entry.lastUsed = frame;
    if (!entry.gpu || entry.revision != texture.GetRevision()) {
        if (!entry.gpu) {
            entry.gpu = std::make_unique<GlTexture>();
        }
        UploadImage(texture, entry, premultiply);
        // Recorded even when the upload fell back to white, so an unreadable image is not read and
        // logged again every frame, only after its revision changes or its entry has been freed.
        entry.revision = texture.GetRevision();
    }
    return &entry;
}

const GlTexture& GlResources::CachedTexture(const engine::Texture* texture, Cache<GlTexture>& cache, bool premultiply) {
    if (!texture) {
        return white;
    }
    if (const auto* target = dynamic_cast<const RenderTexture*>(texture)) {
        GlRenderTarget* gpu = Target(*target);
        return gpu ? gpu->Colour() : white;
    }
    return *CachedEntry(*texture, cache, premultiply)->gpu;
}

void GlResources::UploadImage(const engine::Texture& texture, Entry<GlTexture>& entry, bool premultiply) {
    GlTexture& gpu = *entry.gpu;
    const auto* image = dynamic_cast<const Texture2D*>(&texture);
    const Color32 pixel(255, 255, 255, 255);
    std::string error;
    // The entry is reused for a new revision, so the old table must go first: not every branch
    // below builds a new one.
    entry.opacity.reset();
    if (const auto* cube = dynamic_cast<const Cubemap*>(&texture)) {
        UploadCube(*cube, gpu);
        // Returns before the sampling setup and byte count below, which are for a flat texture;
        // UploadCube counts its own six faces.
        return;
    }
    if (image && !image->Pixels32().empty()) {
        const std::vector<Color32>& pixels = image->Pixels32();
        if (premultiply) {
            gpu.Upload(image->Width(), image->Height(), Premultiplied(pixels.data(), pixels.size()).data());
            // Built from the straight pixels, since premultiplying changes only the colour and
            // leaves alpha as it was.
            entry.opacity = std::make_unique<TexelOpacity>(image->Width(), image->Height(), pixels.data());
        } else {
            gpu.Upload(image->Width(), image->Height(), pixels.data());
        }
    } else if (image && !image->ImagePath().empty()) {
        if (!gpu.Load(Content::Root() / image->ImagePath(), error, premultiply)) {
            Log::Error("Texture '{}': {}", texture.Name(), error);
            gpu.Upload(1, 1, &pixel);
        }
    } else {
        gpu.Upload(1, 1, &pixel);
    }
    ApplySampling(texture, anisotropy);
    // Counted last because the size of an image loaded from its file is known only now. Mipmaps
    // are not included, and the product is widened first so large images do not overflow an int.
    CountUpload(static_cast<std::int64_t>(gpu.Width()) * gpu.Height() * static_cast<std::int64_t>(sizeof(Color32)));
}

void GlResources::UploadCube(const Cubemap& cube, GlTexture& gpu) {
    std::array<std::filesystem::path, Cubemap::FaceCount> faces;
    for (int i = 0; i < Cubemap::FaceCount; ++i) {
        faces[static_cast<std::size_t>(i)] = Content::Root() / cube.FaceImagePath(static_cast<CubemapFace>(i));
    }
    std::string error;
    if (!gpu.LoadCube(faces, error)) {
        Log::Error("Cube map '{}': {}", cube.Name(), error);
        const Color32 pixel(255, 255, 255, 255);
        gpu.Upload(1, 1, &pixel);
        return;
    }
    CountUpload(static_cast<std::int64_t>(gpu.Width()) * gpu.Height() * Cubemap::FaceCount *
                static_cast<std::int64_t>(sizeof(Color32)));
}

// Does nothing until CountInto has named where to count.
void GlResources::CountUpload(std::int64_t bytes) const {
    if (statistics) {
        statistics->CountUpload(bytes);
    }
}

GlRenderTarget* GlResources::Target(const RenderTexture& target) {
    Entry<GlRenderTarget>& entry = targets[target.GetInstanceID()];
    entry.lastUsed = frame;
    if (!entry.gpu || entry.revision != target.GetRevision()) {
        // A new revision replaces the whole target, so its old image is lost and pointers returned
        // earlier for it dangle. An incomplete one stays cached, which is why the error is not
        // logged on each call.
        entry.gpu =
            std::make_unique<GlRenderTarget>(target.Width(), target.Height(), target.DepthBits(),
                                             target.GetFilterMode() == FilterMode::Point, target.AntiAliasing());
        entry.revision = target.GetRevision();
        if (!entry.gpu->Complete()) {
            Log::Error("Render target '{}' ({}x{}) is not supported by the graphics driver", target.Name(),
                       target.Width(), target.Height());
        }
    }
    return entry.gpu->Complete() ? entry.gpu.get() : nullptr;
}

void GlResources::ReleaseTarget(const RenderTexture& target) {
    // Erasing an id that was never cached does nothing; asking for the target again later makes a
    // new one without the old image.
    targets.erase(target.GetInstanceID());
}

void GlResources::EndFrame() {
    // Render targets are left out below: their image was drawn on the GPU and could not be
    // uploaded again from the engine's object.
    ++frame;
    ForgetUnused(meshes, frame, FramesKept);
    ForgetUnused(textures, frame, FramesKept);
    ForgetUnused(uiTextures, frame, FramesKept);
}

} // namespace engine::gl
