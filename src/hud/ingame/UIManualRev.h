#pragma once

#include "cars/race/Atmosphere.h"
#include "cars/race/ManualRevStatus.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"
#include "foundation/playerloop/PlayerLoopMono.h"
#include "foundation/playerloop/TickInterfaces.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace Module::Cars {
class CarController;
}

namespace Module::Core {
class Racer;
}

class UIOstrelSprite;

namespace Module::UI {

class UIOstrelButton;

// The manual-rev start gauge: during the countdown the player holds the gas to bring the needle into the green
// zone, which the track's weather places and the car's level widens; at START the gauge judges the start and leaves.
class UIManualRev : public OstrelLib::PlayerLoop::PlayerLoopMono, public OstrelLib::PlayerLoop::IUpdate {
public:
    static constexpr const char* TypeName = "UIManualRev";
    static constexpr int Levels = 4;
    // The needle's sweep: pressTime 0 to 1.
    static constexpr float LowAngle = 125.0f;
    static constexpr float HighAngle = -80.0f;
    static constexpr float StartPressTime = 0.4f;
    static constexpr float RiseRate = 0.968f;
    static constexpr float FallRate = 0.43f;
    static constexpr float FadeInSeconds = 0.3f;
    static constexpr float DestroyAfter = 2.5f;

    // Per weather: the zone's lower angle and its upper angle per car level.
    struct Zone {
        float position;
        std::array<float, Levels> max;
    };
    Zone sunny{-62.0f, {-41.0f, -30.0f, -19.0f, 6.0f}};
    Zone rainy{-22.0f, {-1.2f, 10.0f, 20.5f, 46.0f}};
    Zone snowy{25.0f, {46.0f, 57.0f, 68.0f, 93.0f}};
    // The zone sprite's fill per car level: the share of the circle between its two angles.
    std::array<float, Levels> zoneFill{0.056f, 0.086f, 0.125f, 0.189f};

    engine::Ref<engine::SceneObject> gasButtonTutorial;
    engine::Ref<UIOstrelSprite> zone;
    engine::Ref<engine::Transform> dial;
    engine::Ref<UIOstrelButton> gasButton;
    engine::Ref<Cars::CarController> car;
    float minLimit = 0.0f;
    float maxLimit = 0.0f;
    bool inited = false;
    float val = 0.0f;
    int level = 0;
    float tim = 0.0f;
    bool aiPressed = false;
    float pressTime = StartPressTime;

    void Init(Cars::CarController& bound);
    void OnUpdate() override;
    // Judges the start and sends the gauge away.
    void Hide();
    bool InLimit() const { return minLimit <= val && val <= maxLimit; }
    Core::ManualRevStatus Result() const { return Judge(val, minLimit, maxLimit); }
    // The start a needle angle makes: in the zone a success; a larger angle is too few revolutions.
    static Core::ManualRevStatus Judge(float angle, float low, float high);
    // The sweep's point a frame later: it rises while the gas is held and falls back while it is not.
    static float Advance(float pressTime, bool pressed, float deltaTime);

    const Zone& ZoneOf(Core::Atmosphere atmosphere) const;
    // The needle's angle at a point of its sweep.
    static float Angle(float pressTime);

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    bool GasHeld() const;
    void Step(bool pressed, float deltaTime);
    void BlipRivals(float deltaTime);
    void SetNeedle(float angle);
    void ShowHint(bool shown);
    std::vector<Core::Racer*> OtherRacers() const;

    std::string tutorialPath = "Hint";
    std::string zonePath = "Zone";
    std::string dialPath = "Needle";
    std::vector<Core::Racer*>* racers = nullptr;
    bool ghostRivals = false;
};

} // namespace Module::UI
