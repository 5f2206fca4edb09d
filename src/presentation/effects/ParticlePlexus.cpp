/*
 * Collects the particle system's live particles at a fixed pace and draws a line between pairs
 * that are close enough. OnCreate caches the system, the squared distance limit and the transform
 * the lines hang under; OnLateUpdate then triggers Refresh. Within a refresh lineIndex is the
 * shared cursor: DrawLine takes the pool slot at it and moves it on, and what lies beyond it at
 * the end is hidden.
 */
#include "presentation/effects/ParticlePlexus.h"

#include "engine/core/Json.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/JsonVectors.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "presentation/effects/PlexusLines.h"

#include <algorithm>

namespace Module::Presentation {

void ParticlePlexus::OnCreate() {
    PlayerLoopMono::OnCreate();
    system = GetSceneObject().GetComponent<engine::ParticleSystem>();
    // Squared once so that pairs can be compared without a square root: 0.4 becomes 0.16. A
    // searchDistance changed after creation does not reach this value.
    maxDistanceSqr = searchDistance * searchDistance;
    if (!system) {
        return;
    }
    const engine::ParticleSystem::MainModule& main = system->Main();
    simulationTransform = main.simulationSpace == engine::ParticleSystemSimulationSpace::Custom
                              ? main.customSimulationSpace.Get()
                              : &GetTransform();
    if (particles.size() < static_cast<std::size_t>(main.maxParticles)) {
        particles.resize(static_cast<std::size_t>(main.maxParticles));
    }
}

void ParticlePlexus::OnLateUpdate() {
    counter += engine::Time::DeltaTime();
    if (counter < RefreshInterval) {
        return;
    }
    // Starts again from zero and drops the excess: at 60 frames a second, four frames add up to
    // about 0.067, so every fourth frame refreshes.
    counter = 0.0f;
    Refresh();
}

void ParticlePlexus::Refresh() {
    particleCount = system ? system->GetParticles(particles) : 0;
    lineIndex = 0;
    if (particleCount > 0 && maxLinesNum > 0) {
        for (int i = 0; i < particleCount && lineIndex < maxLinesNum; ++i) {
            int fromThis = 0;
            // Starting at i + 1 tests each pair once. The per-particle cap counts only lines begun
            // at particle i, so it may also be the end of lines from earlier particles.
            for (int k = i + 1; k < particleCount && fromThis < maxLinesNumPerParticle && lineIndex < maxLinesNum;
                 ++k) {
                const float distanceSqr = (particles[i].position - particles[k].position).SqrMagnitude();
                if (distanceSqr <= maxDistanceSqr) {
                    DrawLine(particles[i], particles[k], distanceSqr);
                    ++fromThis;
                }
            }
        }
    }
    DisableFrom(linePool, lineIndex);
}

void ParticlePlexus::DrawLine(const engine::Particle& from, const engine::Particle& to, float distanceSqr) {
    engine::LineRenderer* line = PooledLine();
    // Advances only after PooledLine has read the index, and also when there is no line, so an
    // empty slot uses up its place.
    ++lineIndex;
    if (!line) {
        return;
    }
    // Fades with the squared distance: at a limit of 0.4, a pair 0.2 apart gets (0.16 - 0.04) /
    // 0.16 = 0.75 of the colour, and a pair at the limit gets none.
    const engine::Color color = lineColor * std::clamp((maxDistanceSqr - distanceSqr) / maxDistanceSqr, 0.0f, 1.0f);
    line->SetStartColor(color);
    line->SetEndColor(color);
    line->SetUseWorldSpace(system->Main().simulationSpace == engine::ParticleSystemSimulationSpace::World);
    line->SetPositions({from.position, to.position});
}

engine::LineRenderer* ParticlePlexus::PooledLine() {
    if (static_cast<std::size_t>(lineIndex) < linePool.size()) {
        engine::LineRenderer* line = linePool[static_cast<std::size_t>(lineIndex)].Get();
        if (line) {
            line->SetEnabled(true);
        }
        return line;
    }
    engine::LineRenderer* line = MakeLine(lineTemplate.Get(), simulationTransform.Get());
    if (line) {
        line->SetStartWidth(lineWidth);
        line->SetEndWidth(lineWidth);
    }
    // A null line is stored too, which keeps pool positions in step with lineIndex and stops a
    // failing template from being instantiated again for that slot.
    linePool.emplace_back(line);
    return line;
}

void ParticlePlexus::Deserialize(const engine::Json& data) {
    PlayerLoopMono::Deserialize(data);
    lineTemplate = ReadLineTemplate(data, "lineTemplate", lineTemplate.Get());
    lineColor = engine::ReadColor(data, "lineColor", lineColor);
    searchDistance = engine::JsonValue(data, "searchDistance", searchDistance);
    maxLinesNum = engine::JsonValue(data, "maxLinesNum", maxLinesNum);
    maxLinesNumPerParticle = engine::JsonValue(data, "maxLinesNumPerParticle", maxLinesNumPerParticle);
    lineWidth = engine::JsonValue(data, "lineWidth", lineWidth);
}

} // namespace Module::Presentation
