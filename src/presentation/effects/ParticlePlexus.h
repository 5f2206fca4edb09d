#pragma once

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/render/Particle.h"
#include "foundation/playerloop/PlayerLoopMono.h"

#include <vector>

namespace engine {
class LineRenderer;
class ParticleSystem;
class Prefab;
class Transform;
} // namespace engine

namespace Module::Presentation {

// Joins close particles of the particle system on its object with straight lines that fade as the pair moves
// apart, refreshed about fifteen times a second. Lines are pooled: made only when a refresh needs more than ever.
// Data: the player-loop run triggers, {"lineTemplate": "<prefab with a LineRenderer>", "lineColor", "searchDistance",
// "maxLinesNum", "maxLinesNumPerParticle", "lineWidth"}.
class ParticlePlexus : public OstrelLib::PlayerLoop::PlayerLoopMono, public OstrelLib::PlayerLoop::ILateUpdate {
public:
    static constexpr const char* TypeName = "ParticlePlexus";
    // Seconds between refreshes.
    static constexpr float RefreshInterval = 0.064f;

    engine::Ref<engine::Prefab> lineTemplate;
    engine::Color lineColor = engine::Color::White();
    float searchDistance = 0.4f;
    int maxLinesNum = 80;
    int maxLinesNumPerParticle = 3;
    float lineWidth = 0.003f;

    void OnLateUpdate() override;
    // Every line made so far, in the order they were made.
    const std::vector<engine::Ref<engine::LineRenderer>>& LinePool() const { return linePool; }

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;

private:
    void Refresh();
    void DrawLine(const engine::Particle& from, const engine::Particle& to, float distanceSqr);
    engine::LineRenderer* PooledLine();

    engine::Ref<engine::ParticleSystem> system;
    std::vector<engine::Particle> particles;
    engine::Ref<engine::Transform> simulationTransform;
    std::vector<engine::Ref<engine::LineRenderer>> linePool;
    int lineIndex = 0;
    int particleCount = 0;
    float counter = 0.0f;
    float maxDistanceSqr = 0.0f;
};

} // namespace Module::Presentation
