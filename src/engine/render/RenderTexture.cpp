/*
 * Corrects a requested descriptor to supported values and tracks whether storage exists for it.
 * Constructing allocates nothing: Create, or the first pass that targets the texture, goes through
 * RenderSystem, which sets the created flag. Release clears the flag, so repeated calls to either
 * do nothing more, and the destructor can call Release on a texture that was never drawn into.
 */
#include "engine/render/RenderTexture.h"

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>

namespace engine {

namespace {

// The nearest value the drawing back ends support, reported when it differs.
RenderTexture::Descriptor Supported(RenderTexture::Descriptor wanted) {
    RenderTexture::Descriptor made = wanted;
    made.width = std::max(wanted.width, 1);
    made.height = std::max(wanted.height, 1);
    // Rounded up to the next supported step and capped: 10 depth bits become 16, 32 become 24, and
    // 3 samples become 4.
    made.depthBits = wanted.depthBits <= 0 ? 0 : (wanted.depthBits <= 16 ? 16 : 24);
    made.antiAliasing =
        wanted.antiAliasing <= 1 ? 1 : (wanted.antiAliasing <= 2 ? 2 : (wanted.antiAliasing <= 4 ? 4 : 8));
    if (made.width != wanted.width || made.height != wanted.height || made.depthBits != wanted.depthBits ||
        made.antiAliasing != wanted.antiAliasing) {
        Log::Warning("A render texture of {} x {} with {} depth bits and {} samples is made as {} x {}, {} and {}",
                     wanted.width, wanted.height, wanted.depthBits, wanted.antiAliasing, made.width, made.height,
                     made.depthBits, made.antiAliasing);
    }
    return made;
}

} // namespace

RenderTexture::RenderTexture(const Descriptor& wanted) : descriptor(Supported(wanted)) {
    SetSize(descriptor.width, descriptor.height);
}

RenderTexture::~RenderTexture() {
    Release();
}

void RenderTexture::Create() {
    if (!created) {
        RenderSystem::CreateTarget(*this);
    }
}

void RenderTexture::Release() {
    if (created) {
        RenderSystem::ReleaseTarget(*this);
        created = false;
    }
}

} // namespace engine
