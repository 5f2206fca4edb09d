#pragma once

#include "foundation/Callback.h"
#include "foundation/events/CallbackEvent.h"
#include "foundation/events/Sign.h"
#include "foundation/events/StaticEvent.h"

namespace engine {
class Component;
}

namespace Module::Core {

// The static hub of race and menu events. Listeners add themselves to the fields directly and remove themselves
// when they go; each raise calls the listeners in the order they joined and does nothing when none has.
class Callbacks {
public:
    static inline StaticEvent<Callback<>> onRefreshButtonNotifications;
    // A menu (the menu component on its root; the UI knows its type) was shown (true) or hidden (false).
    static inline StaticEvent<Callback<engine::Component*, bool>> onMenuStageChange;
    // Road signs are the one event whose subscriptions are thread safe.
    static inline StaticEvent<CallbackEvent<Sign>> onSignTrigger;
    static inline StaticEvent<Callback<float, float>> onCheckpointTrigger;
    static inline StaticEvent<Callback<bool>> onTunnelTrigger;
    static inline StaticEvent<Callback<>> onGameIntroComplete;
    static inline StaticEvent<Callback<>> onAnyCarRecovering;
    static inline StaticEvent<Callback<bool>> onTurboTutorialStateChanged;
    static inline StaticEvent<Callback<>> onTutorialTurboReady;

    static void OnRefreshButtonNotifications() { onRefreshButtonNotifications.Invoke(); }
    static void OnMenuStateChange(engine::Component* menu, bool state) { onMenuStageChange.Invoke(menu, state); }
    static void OnSignTrigger(Sign sign) { onSignTrigger.Invoke(sign); }
    // score: the time of the segment just driven, in seconds; diff: the checkpoint's reference time minus score.
    static void OnCheckpointTrigger(float score, float diff) { onCheckpointTrigger.Invoke(score, diff); }
    static void OnTunnelTrigger(bool enter) { onTunnelTrigger.Invoke(enter); }
    static void OnGameIntroComplete() { onGameIntroComplete.Invoke(); }
    static void OnAnyCarRecovering() { onAnyCarRecovering.Invoke(); }
    static void OnTurboTutorialStateChanged(bool state) { onTurboTutorialStateChanged.Invoke(state); }
    static void OnTurboTutorialReady() { onTutorialTurboReady.Invoke(); }
};

} // namespace Module::Core
