#pragma once

#include "data/services/ServiceSlot.h"

// What the UI and the race core need of the race presentation, declared here for it to provide. The do-nothing
// service stands for an audio controller that exists and is not muted, so UI sounds play until the presentation
// provides the real one.
class UiPresentationServices : public ServiceSlot<UiPresentationServices> {
public:
    virtual ~UiPresentationServices() = default;

    // AudioController.Instance exists.
    virtual bool AudioControllerExists() { return true; }
    // AudioController.muted.
    virtual bool AudioControllerMuted() { return false; }
};
