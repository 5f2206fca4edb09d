#pragma once

#include "cars/race/DriftGate.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/physics/ITriggerListener.h"

namespace engine {
class BoxCollider;
class Material;
class MeshRenderer;
} // namespace engine

namespace Module::Core {

class DriftSegments;

// One gate of a drift race: a start gate opens a drift zone, an end gate closes it, the finish gate ends the race.
// Only the group's next gate is armed; passing it tells the group and uses the gate up.
// Data: {"action": "Start" | "End" | "Finish", "pts", "sideSkid", "torqueMult", "speedMult"}.
class DriftSegmentTrigger : public engine::Component, public engine::ITriggerListener {
public:
    static constexpr const char* TypeName = "DriftSegmentTrigger";
    // Seconds of real time after set-up until a start gate takes its zone's points from the race type.
    static constexpr float PointsLookupDelay = 0.2f;
    static inline const engine::Color InitColor{0.0f, 1.0f, 0.0f, 1.0f};

    DriftTriggerAction action = DriftTriggerAction::Start;
    int index = 0;
    // End gates before this one: a start gate's zone number.
    int startIndex = 0;
    // Points target of the zone a start gate opens.
    int pts = 0;
    float sideSkid = 0.5f;
    float torqueMult = 1.0f;
    float speedMult = 1.0f;
    engine::Ref<engine::BoxCollider> boxCollider;
    engine::Ref<engine::MeshRenderer> mesh;
    DriftSegments* parent = nullptr;
    bool inited = false;
    engine::Material* mat = nullptr;

    void Initialize(int index, DriftSegments* parent, int startInd);
    void SetColor(const engine::Color& colour);
    // Shows and arms the gate, or hides and disarms it; its object stays on.
    void SetActive(bool active);
    // What the car takes from the gate.
    DriftGate Gate() const;

    void OnTriggerEnter(engine::Collider& other) override;
    void Deserialize(const engine::Json& data) override;

private:
    void CacheParts();
};

} // namespace Module::Core
