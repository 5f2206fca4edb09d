#pragma once

#include "data/services/ServiceSlot.h"

namespace engine {
class SceneObject;
}

// What the UI needs of the progression menus, declared here for them to provide. The do-nothing service stands for
// "no progression menus": no reward sequence is open.
class UiProgressionServices : public ServiceSlot<UiProgressionServices> {
public:
    virtual ~UiProgressionServices() = default;

    // The post-race reward sequence (PopupSequenceMenu) has an instance; the back key waits while it does.
    virtual bool PopupSequenceMenuExists() { return false; }
    // The first event info panel (UIEventInfo) under the object, inactive ones included, fills itself from the
    // current game mode.
    virtual void SetEventInfo(engine::SceneObject& root) { (void)root; }
};
