#pragma once

#include "data/services/ServiceSlot.h"
#include "engine/tasks/Task.h"

#include <string>

// What the cars ask of the UI framework: the global button lock, the loading cover and the race screen's flash.
class CarUiServices : public ServiceSlot<CarUiServices> {
public:
    virtual ~CarUiServices() = default;

    // Sets or clears the lock under which every button ignores clicks.
    virtual void SetButtonsLocked(bool locked) { (void)locked; }
    // Shows the input-blocking loading cover with a localized message (autoHideDelay 0 = shown until hidden);
    // completes once it is up.
    virtual engine::Task<void> ShowLoadingCover(std::string messageKey, float autoHideDelay) {
        (void)messageKey;
        (void)autoHideDelay;
        co_return;
    }
    // Removes the cover; nothing when none is shown.
    virtual void HideLoadingCover() {}
    // Flashes the race screen white, fading from the opacity given to clear; nothing without a screen transition.
    virtual void IngameFlash(float from, float duration) {
        (void)from;
        (void)duration;
    }
};
