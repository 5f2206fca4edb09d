/*
 * Rebuilds a web of jittered lines between nearby particles on each late update while the
 * component is enabled. OnEnable subscribes Refresh to the frame loop and OnDisable removes it.
 * Refresh copies the particles into a reused buffer, picks pairs by squared distance and remaining
 * life, takes a pooled line from LineAt and fills it from LinePoints. Its running index is both
 * the pool position and the number of slots used, so the leftover lines can be disabled.
 */
#include "presentation/effects/ParticlePlexus2.h"

#include "engine/core/Json.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Random.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "presentation/effects/PlexusLines.h"

#include <algorithm>

namespace Module::Presentation {

void ParticlePlexus2::OnStart() {
    system = GetSceneObject().GetComponent<engine::ParticleSystem>();
    if (maxLinesPerParticle <= 1) {
        maxLinesPerParticle = 2;
    }
}

void ParticlePlexus2::OnEnable() {
    // The callback captures this, so the subscription must not outlive the component; its id is
    // kept for OnDisable to remove it.
    afterUpdate = engine::FrameLoop::Subscribe(engine::FrameStage::LateUpdate, [this] { Refresh(); });
}

void ParticlePlexus2::OnDisable() {
    if (afterUpdate) {
        engine::FrameLoop::Unsubscribe(*afterUpdate);
        afterUpdate.reset();
    }
}

// Judges the pair by whichever particle has the smaller share of life left. With 2 of 5 seconds
// left the share is 0.4, and 2 * 0.4 - 1 = -0.2 counts as past half; exactly half counts too.
bool ParticlePlexus2::PastHalfLife(const engine::Particle& a, const engine::Particle& b) {
    const float left = std::min(b.remainingLifetime / b.startLifetime, a.remainingLifetime / a.startLifetime);
    return 2.0f * left - 1.0f <= 0.0f;
}

std::vector<engine::Vector3> ParticlePlexus2::LinePoints(const engine::Vector3& p1, const engine::Vector3& p2,
                                                         int count, float noise, float amplitude) {
    // Never fewer than two points, so both ends exist even for a count of zero or less.
    std::vector<engine::Vector3> points(static_cast<std::size_t>(std::max(count, 2)));
    const int last = static_cast<int>(points.size()) - 1;
    points.front() = p1;
    points.back() = p2;
    engine::Random& random = engine::Random::Presentation();
    for (int i = 1; i < last; ++i) {
        const float t = std::clamp(static_cast<float>(i) / static_cast<float>(count), 0.0f, 1.0f);
        // Drawn into separate variables to fix the order in which x, y and z use the random
        // stream; the evaluation order of constructor arguments in parentheses is unspecified.
        const float x = random.Range(-noise, noise);
        const float y = random.Range(-noise, noise);
        const float z = random.Range(-noise, noise);
        points[static_cast<std::size_t>(i)] = p1 + (p2 - p1) * t + engine::Vector3(x, y, z) * amplitude;
    }
    return points;
}

void ParticlePlexus2::Refresh() {
    if (!system) {
        return;
    }
    const auto capacity = static_cast<std::size_t>(system->Main().maxParticles);
    // The buffer only grows, and does so before the loops, so the references to its elements below
    // stay valid.
    if (particles.size() < capacity) {
        particles.resize(capacity);
    }
    const int count = system->GetParticles(particles);
    const float maxDistanceSqr = maxDistance * maxDistance;
    int index = 0;
    for (int i = 0; i < count && index <= maxLines; ++i) {
        const engine::Particle& first = particles[static_cast<std::size_t>(i)];
        for (int j = i + 1; j < count && index <= maxLines; ++j) {
            const engine::Particle& second = particles[static_cast<std::size_t>(j)];
            const float distanceSqr = (first.position - second.position).SqrMagnitude();
            if (distanceSqr > maxDistanceSqr) {
                continue;
            }
            if (remainingLifeKills && PastHalfLife(first, second)) {
                // Ends the search for first, whichever of the two is the older, so its later
                // partners are not tried in this refresh.
                break;
            }
            if (engine::LineRenderer* line = LineAt(index)) {
                // The jitter grows with the squared distance: at a maxDistance of 0.4, a pair 0.2
                // apart gets 0.04 / 0.16 = 0.25 of lrVertexNoise.
                line->SetPositions(LinePoints(first.position, second.position, maxLinesPerParticle, lrVertexNoise,
                                              distanceSqr / maxDistanceSqr));
                line->SetEnabled(true);
            }
            ++index;
        }
    }
    DisableFrom(lineRenderers, index);
}

engine::LineRenderer* ParticlePlexus2::LineAt(int index) {
    // One append is enough, because Refresh counts up from zero by one and so never asks for more
    // than one slot past the end.
    if (static_cast<std::size_t>(index) >= lineRenderers.size()) {
        lineRenderers.emplace_back(MakeLine(lineRendererTemplate.Get(), &GetTransform()));
    }
    return lineRenderers[static_cast<std::size_t>(index)].Get();
}

void ParticlePlexus2::Deserialize(const engine::Json& data) {
    lineRendererTemplate = ReadLineTemplate(data, "lineRendererTemplate", lineRendererTemplate.Get());
    maxDistance = engine::JsonValue(data, "maxDistance", maxDistance);
    maxLinesPerParticle = engine::JsonValue(data, "maxLinesPerParticle", maxLinesPerParticle);
    maxLines = engine::JsonValue(data, "maxLines", maxLines);
    remainingLifeKills = engine::JsonValue(data, "remainingLifeKills", remainingLifeKills);
    lrVertexNoise = engine::JsonValue(data, "lrVertexNoise", lrVertexNoise);
}

} // namespace Module::Presentation
