#pragma once

#include "engine/render/IRenderBackend.h"
#include "engine/render/RevisionCache.h"

#include <map>

namespace engine {

class Material;
class Texture;

// Draws nothing and remembers what it was given, so tests can check what would be drawn: the last submission, the
// last frame, and how often each mesh, material and texture would have been uploaded by a back end that uploads only
// what changed.
class NullRenderBackend : public IRenderBackend {
public:
    void Submit(const DrawList& list) override;
    void CreateTarget(const RenderTexture& target) override;
    void ReleaseTarget(const RenderTexture& target) override;
    void Flush() override { ++flushes; }
    std::string DeviceName() const override { return "Null renderer"; }

    const DrawList& LastSubmission() const { return lastSubmission; }
    // The last list that ended a frame.
    const DrawList& LastFrame() const { return lastFrame; }
    int SubmissionCount() const { return submissions; }
    int FlushCount() const { return flushes; }

    // Uploads by instance id.
    int MeshUploads(int meshId) const { return Count(meshUploads, meshId); }
    int MaterialUploads(int materialId) const { return Count(materialUploads, materialId); }
    int TextureUploads(int textureId) const { return Count(textureUploads, textureId); }
    int TargetCreations(int targetId) const { return Count(targetCreations, targetId); }
    int TargetReleases(int targetId) const { return Count(targetReleases, targetId); }

private:
    static int Count(const std::map<int, int>& counts, int id);
    void Upload(const Material* material);
    void Upload(const Texture* texture);

    DrawList lastSubmission;
    DrawList lastFrame;
    int submissions = 0;
    int flushes = 0;
    RevisionCache meshes;
    RevisionCache materials;
    RevisionCache textures;
    std::map<int, int> meshUploads;
    std::map<int, int> materialUploads;
    std::map<int, int> textureUploads;
    std::map<int, int> targetCreations;
    std::map<int, int> targetReleases;
};

} // namespace engine
