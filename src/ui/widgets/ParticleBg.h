#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/render/Particle.h"
#include "engine/tasks/Task.h"

#include <array>
#include <string>

namespace engine {
class LineRenderer;
class ParticleSystem;
} // namespace engine

namespace Module::UI {

// A menu background whose particles are each joined to their nearest neighbour by a thin line.
class ParticleBg : public engine::Component {
public:
    static constexpr const char* TypeName = "ParticleBg";
    static constexpr int capacity = 25;

    std::string linePrefab; // template holding a line renderer
    float minDistance = 0.0f;

    void Deserialize(const engine::Json& data) override;
    void DrawLine(int i, const engine::Vector3& start, const engine::Vector3& end);

    int LineCount() const { return index; }
    const engine::LineRenderer* Line(int i) const { return lines[i].Get(); }

protected:
    void OnStart() override;

private:
    engine::Task<void> JoinParticles();
    void JoinOnce();

    engine::Ref<engine::ParticleSystem> particle;
    std::array<engine::Particle, capacity> particles{};
    std::array<engine::Ref<engine::LineRenderer>, capacity> lines;
    int index = 0;
};

} // namespace Module::UI
