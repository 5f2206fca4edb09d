#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/render/Particle.h"
#include "engine/time/FrameLoop.h"

#include <optional>
#include <vector>

namespace engine {
class LineRenderer;
class ParticleSystem;
class Prefab;
} // namespace engine

namespace Module::Presentation {

// Joins close particles of the particle system on its object with lines of several jittered points, after every
// frame's update, leaving out particles past half their life. Lines are pooled like ParticlePlexus's.
// Data: {"lineRendererTemplate": "<prefab with a LineRenderer>", "maxDistance", "maxLinesPerParticle", "maxLines",
// "remainingLifeKills", "lrVertexNoise"}.
class ParticlePlexus2 : public engine::Component {
public:
    static constexpr const char* TypeName = "ParticlePlexus2";

    engine::Ref<engine::Prefab> lineRendererTemplate;
    float maxDistance = 0.4f;
    // Points of each line; at least 2 once started.
    int maxLinesPerParticle = 2;
    // The highest line index a frame uses, so up to one more line than this.
    int maxLines = 80;
    bool remainingLifeKills = true;
    // The largest jitter of a line's inner points, per axis.
    float lrVertexNoise = 0.0f;

    // The points of a line from p1 to p2 with `count` points, the inner ones jittered by up to the noise times the
    // amplitude per axis from the presentation stream.
    static std::vector<engine::Vector3> LinePoints(const engine::Vector3& p1, const engine::Vector3& p2, int count,
                                                   float noise, float amplitude);
    const std::vector<engine::Ref<engine::LineRenderer>>& LineRenderers() const { return lineRenderers; }
    // One refresh, as after a frame's update.
    void Refresh();

    void Deserialize(const engine::Json& data) override;

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Past half its life (with remainingLifeKills): the particle takes no more lines.
    static bool PastHalfLife(const engine::Particle& a, const engine::Particle& b);
    engine::LineRenderer* LineAt(int index);

    engine::Ref<engine::ParticleSystem> system;
    std::vector<engine::Particle> particles;
    std::vector<engine::Ref<engine::LineRenderer>> lineRenderers;
    std::optional<engine::FrameLoop::SubscriptionId> afterUpdate;
};

} // namespace Module::Presentation
