#pragma once

#include "cars/race/CarRacer.h"
#include "engine/core/Component.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class SceneObject;
class Transform;
class UIRect;
} // namespace engine

namespace Module::Core {
class Racer;
class RacerRival;
} // namespace Module::Core

class UIOstrelLabel;
class UIOstrelSprite;

namespace Module::UI {

class UIFollowTarget;

// One rival's marker: a pointer along the bottom edge that follows the rival while it is close behind and out of
// view, with its distance, flashing for its turbo and joker lap; and the rival's name tag over its car.
class UIRival : public engine::Component {
public:
    static constexpr const char* TypeName = "UIRival";
    // Real seconds after the turbo or the joker lap ends until their flash rewinds.
    static constexpr float FlashRewindDelay = 0.5f;

    engine::Ref<UIOstrelLabel> distance;
    engine::Ref<engine::SceneObject> turboFlash;
    engine::Ref<engine::SceneObject> joker;
    engine::Ref<UIOstrelSprite> rivalPointer;
    engine::Ref<engine::UIRect> pointerWidget;
    engine::Ref<engine::Transform> anchorL;
    engine::Ref<engine::Transform> anchorR;
    engine::Ref<UIFollowTarget> followTarget;
    int lastDistance = 0;
    bool pointerVisible = false;
    float pointerMinPos = 0.0f;
    float pointerMaxPos = 0.0f;
    Core::RacerRival* rival = nullptr;

    void Initialize(Core::RacerRival& bound);
    void OnUpdate(float deltaTime);
    void OnSlowUpdate();
    void FollowTargetUpdate();
    void OnTurboStateChanged(bool state);
    void OnJokerStateChanged(Core::CarRacer::JokerState state, Core::Racer* racer);

    // The pointer's alpha for a rival d metres ahead (negative behind).
    static float PointerAlpha(float d);
    // The metres shown for a rival d metres ahead; 0 shows nothing.
    static int ShownDistance(float d);
    // The racer is still one of the current race's: a marker's rival may have gone before the marker.
    static bool StillRacing(const Core::Racer* racer);

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static void Restart(engine::SceneObject* flash);
    void RewindLater(const engine::Ref<engine::SceneObject>& flash);

    std::string pointerPath = "Pointer";
    std::string arrowPath = "Pointer/Arrow";
    std::string distancePath = "Pointer/Distance";
    std::string turboPath = "Pointer/Turbo";
    std::string jokerPath = "Joker";
};

} // namespace Module::UI
