#pragma once

#include "data/PlayerDB.h"
#include "hud/editors/IEditLayoutMenu.h"
#include "hud/editors/LayoutEditor.h"
#include "ui/menus/TypedMenu.h"

namespace Module::UI {

// A layout editor as a menu of its context: the editing is LayoutEditor's, the back key the concrete menu's
// (BackWith). Every close tells the game the layout may have changed.
template <typename Self, typename Context>
class LayoutEditorMenu : public TypedMenu<Self, Context>, public IEditLayoutMenu {
public:
    LayoutEditor editor;

    void SetSaved(bool saved) override { editor.Saved = saved; }
    bool SymmetricOn() const override { return editor.SymmetricOn(); }
    bool IsGamepadControlsEditing() const override { return editor.IsGamepadControlsEditing; }
    engine::UIPanel* ClampingPanel() override { return editor.clampingPanel.Get(); }
    void OnGamepadControlsEditEnd() override { editor.OnGamepadControlsEditEnd(); }
    void OnGamepadControlsWaiting() override { editor.OnGamepadControlsWaiting(); }
    void SetInteractable(bool interactable) override { Menu::SetInteractable(interactable); }

    void Deserialize(const engine::Json& data) override {
        Menu::Deserialize(data);
        editor.ReadPaths(data);
    }
    void OnCreated() override {
        editor.SetUp(this->GetSceneObject(), [] { Self::SmoothClose({}, true); });
    }
    // Ignored while a gamepad binding waits, as while the menu is blocked or the back key is off.
    void OnBackPressed() override {
        if (!editor.IsGamepadControlsEditing && this->BackPressCloses()) {
            static_cast<Self*>(this)->BackWith(editor.Saved);
        }
    }

protected:
    void OnDisable() override {
        Menu::OnDisable();
        editor.CleanUp();
        PlayerDB::OnLayoutChanged.Invoke();
    }
};

} // namespace Module::UI
