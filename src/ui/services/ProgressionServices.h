#pragma once

#include "data/services/ServiceSlot.h"

// What the UI needs of the progression menus, declared here for them to provide. The do-nothing service stands for
// "no progression menus": no reward sequence is open.
class UiProgressionServices : public ServiceSlot<UiProgressionServices> {
public:
    virtual ~UiProgressionServices() = default;

    // The post-race reward sequence (PopupSequenceMenu) has an instance; the back key waits while it does.
    virtual bool PopupSequenceMenuExists() { return false; }
};
