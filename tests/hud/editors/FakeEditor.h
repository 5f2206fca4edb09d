/*
 * Stands in for the layout editor in tests: public fields supply the answers to the buttons'
 * queries and keep what they report, so a test can set them beforehand and read them afterwards.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UIPanel.h"
#include "hud/editors/IEditLayoutMenu.h"

// The editor around a scheme, as its buttons see it.
class FakeEditor : public engine::Component, public Module::UI::IEditLayoutMenu {
public:
    void SetSaved(bool value) override { saved = value; }
    bool SymmetricOn() const override { return symmetric; }
    bool IsGamepadControlsEditing() const override { return editing; }
    engine::UIPanel* ClampingPanel() override { return clamp.Get(); }
    void OnGamepadControlsEditEnd() override { editing = false; }
    void OnGamepadControlsWaiting() override { editing = true; }
    void SetInteractable(bool interactable) override { (void)interactable; }

    // Starts true, so that a reported change is visible as false.
    bool saved = true;
    bool editing = false;
    bool symmetric = false;
    engine::Ref<engine::UIPanel> clamp;
};
