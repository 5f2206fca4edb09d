/*
 * Walks each submitted draw list and counts the uploads it would cause, without touching a device.
 * Submit asks one RevisionCache per kind of resource, by instance id and revision, and raises that
 * id's count only when the cache calls for an upload. The list is then copied for later checks.
 */
#include "engine/render/NullRenderBackend.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace engine {

int NullRenderBackend::Count(const std::map<int, int>& counts, int id) {
    auto it = counts.find(id);
    return it == counts.end() ? 0 : it->second;
}

void NullRenderBackend::Upload(const Texture* texture) {
    if (texture && textures.NeedsUpload(texture->GetInstanceID(), texture->GetRevision())) {
        ++textureUploads[texture->GetInstanceID()];
    }
}

void NullRenderBackend::Upload(const Material* material) {
    if (!material) {
        return;
    }
    if (materials.NeedsUpload(material->GetInstanceID(), material->GetRevision())) {
        ++materialUploads[material->GetInstanceID()];
    }
    // Textures are checked even when the material is unchanged, since each has a revision of its
    // own.
    for (const auto& [id, texture] : material->TextureSlots()) {
        Upload(texture);
    }
}

void NullRenderBackend::Submit(const DrawList& list) {
    for (const CameraPass& pass : list.passes) {
        for (const MeshDrawItem& item : pass.meshes) {
            // GetRevision first runs any vertex work the mesh owes, so submitting a mesh here
            // settles it as drawing would.
            if (meshes.NeedsUpload(item.mesh->GetInstanceID(), item.mesh->GetRevision())) {
                ++meshUploads[item.mesh->GetInstanceID()];
            }
            Upload(item.material);
        }
        for (const LineDrawItem& item : pass.lines) {
            Upload(item.material);
        }
        for (const ParticleDrawItem& item : pass.particles) {
            Upload(item.material);
        }
        for (const UiBatch& batch : pass.uiBatches) {
            Upload(batch.texture);
            Upload(batch.material);
        }
    }
    ++submissions;
    lastSubmission = list;
    // A list that doesn't end the frame leaves lastFrame alone.
    if (list.endOfFrame) {
        lastFrame = list;
    }
}

void NullRenderBackend::CreateTarget(const RenderTexture& target) {
    ++targetCreations[target.GetInstanceID()];
}

void NullRenderBackend::ReleaseTarget(const RenderTexture& target) {
    ++targetReleases[target.GetInstanceID()];
}

} // namespace engine
