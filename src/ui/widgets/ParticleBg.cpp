/*
 * Draws a web of lines between the particles of a particle system and refreshes it about every ten
 * milliseconds. OnStart finds the system and starts the JoinParticles loop; each round JoinOnce
 * copies the particle positions, picks an end point for each slot and passes both points to
 * DrawLine. Line objects are created from a template one per call until there are 25, then reused
 * by slot number.
 */
#include "ui/widgets/ParticleBg.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/Awaiters.h"
#include "foundation/constants/Layers.h"

#include <span>

namespace Module::UI {

void ParticleBg::Deserialize(const engine::Json& data) {
    linePrefab = engine::JsonValue(data, "linePrefab", linePrefab);
}

void ParticleBg::OnStart() {
    particle = GetSceneObject().GetComponent<engine::ParticleSystem>();
    JoinParticles().Forget();
}

engine::Task<void> ParticleBg::JoinParticles() {
    const engine::CancellationToken token = GetCancellationTokenOnDestroy();
    try {
        // The loop ends once the component is disabled or its object inactive. Destroying the
        // object cancels the delay, which ends it too, through the empty handler below.
        while (IsEnabled() && GetSceneObject().ActiveInHierarchy()) {
            JoinOnce();
            co_await engine::DelayMs(10, engine::DelayType::Scaled, token);
        }
    } catch (const engine::OperationCanceledException&) {
    }
}

void ParticleBg::JoinOnce() {
    if (particle) {
        // Slots past the live count keep the positions they had.
        particle->GetParticles(std::span<engine::Particle>(particles));
    }
    for (int i = 0; i < capacity; ++i) {
        // Distances are compared squared, so the limit of 10 is about 3.16 units. When nothing is
        // nearer, the end stays at zero and the line runs to the origin.
        minDistance = 10.0f;
        const engine::Vector3 start = particles[i].position;
        engine::Vector3 end = engine::Vector3::Zero();
        const float fromOrigin = start.SqrMagnitude();
        for (int j = capacity - 1; j >= 0; --j) {
            const engine::Vector3& other = particles[j].position;
            // The particle itself drops out here; its distance of zero would otherwise win.
            if (other.SqrMagnitude() == fromOrigin) {
                continue;
            }
            const float distance = (other - start).SqrMagnitude();
            if (distance < minDistance) {
                minDistance = distance;
                end = other;
            }
        }
        DrawLine(i, start, end);
    }
}

void ParticleBg::DrawLine(int i, const engine::Vector3& start, const engine::Vector3& end) {
    engine::LineRenderer* line = nullptr;
    // While lines are still being made, the new one goes into the next free place. A failure
    // returns before index advances, so the next call tries that place again.
    if (index < capacity) {
        const engine::Prefab* prefab = engine::Prefab::Load(linePrefab);
        if (prefab == nullptr) {
            engine::Log::Error("ParticleBg on {}: no line template \"{}\"", GetSceneObject().Name(), linePrefab);
            return;
        }
        engine::SceneObject& object = engine::Instantiate(*prefab, &GetTransform(), false);
        object.SetLayer(Module::Core::Layers::UI());
        object.GetTransform().SetLocalPosition(start);
        line = object.GetComponent<engine::LineRenderer>();
        if (line == nullptr) {
            engine::Log::Error("ParticleBg on {}: the line template \"{}\" has no line renderer",
                               GetSceneObject().Name(), linePrefab);
            // The object was already attached to this one, so it is removed at once rather than
            // left behind without a line.
            engine::DestroyNow(&object);
            return;
        }
        line->SetStartColor(engine::Color::White());
        line->SetEndColor(engine::Color::White());
        lines[index++] = line;
    } else {
        line = lines[i].Get();
        if (line == nullptr) {
            return;
        }
    }
    line->SetStartWidth(0.003f);
    line->SetEndWidth(0.003f);
    line->SetPositionCount(2);
    line->SetPosition(0, start);
    line->SetPosition(1, end);
}

} // namespace Module::UI
