#pragma once

#include "engine/core/Component.h"
#include "engine/tween/TweenRef.h"

#include <string>

namespace Module::Presentation {

// Hides a one-shot particle effect once its run is over, so the object can be shown again later: each enabling
// schedules the hiding one system duration later, in scaled game time.
// Data: {"destroyFunc"}.
class ParticleDestroyer : public engine::Component {
public:
    static constexpr const char* TypeName = "ParticleDestroyer";

    // Seconds from enabling to hiding: the duration of the particle system on the same object.
    float waitTime = 1.0f;
    // The operation scheduled; only "Destroy" exists.
    std::string destroyFunc = "Destroy";

    // Deactivates the object (it stays in the scene).
    void Destroy();

    bool OnMessage(std::string_view message) override;
    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void CancelPending();

    engine::TweenRef pending;
};

} // namespace Module::Presentation
