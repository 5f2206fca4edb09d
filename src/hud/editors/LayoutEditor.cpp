/*
 * Runs the controls of a layout editor around the one scheme that matches the player's control
 * setting. SetUp comes first: it finds the parts, activates that scheme and binds the listeners,
 * and the later handlers all work through the references it leaves. Opacity edits go to the label
 * and the live scheme at once but reach PlayerDB only in Save, while the mirror switch writes its
 * setting directly. Saved records whether edits are pending. Parts and scheme are tested before
 * use, so a template may leave some out.
 */
#include "hud/editors/LayoutEditor.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIPanel.h"
#include "hud/controls/UIControlScheme.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UISwitch.h"

#include <utility>

namespace Module::UI {

namespace {

// The parts an editor template names, with the paths used when it names none.
const std::pair<const char*, const char*> PartPaths[] = {
    {"opacityChangeObj", "Opacity"},  {"symetricSwitchObj", "Symmetric"}, {"simetricSwitch", "Symmetric/Switch"},
    {"resetButton", "Buttons/Reset"}, {"saveButton", "Buttons/Save"},     {"opacityPrev", "Opacity/Minus"},
    {"opacityNext", "Opacity/Plus"},  {"opacityLabel", "Opacity/Value"},  {"cancelGamepadButton", "Buttons/Cancel"},
    {"clampingPanel", "Clamp"},
};

// Gives null when the path leads to no child, which leaves the caller's reference empty.
engine::SceneObject* ChildAt(const engine::SceneObject& owner, const std::string& path) {
    engine::Transform* child = owner.GetTransform().Find(path);
    return child != nullptr ? &child->GetSceneObject() : nullptr;
}

} // namespace

// Fills an entry for every known part, taking the fallback path where the data has none. The map
// is therefore never empty afterwards, which FindParts uses to tell whether paths were read.
void LayoutEditor::ReadPaths(const engine::Json& data) {
    for (const auto& [field, fallback] : PartPaths) {
        partPaths[field] = engine::JsonValue(data, field, std::string(fallback));
    }
}

void LayoutEditor::FindParts(const engine::SceneObject& menu) {
    // A menu whose template paths were never read gets all fallback paths, by reading an empty
    // object. The keys used below must match those in PartPaths exactly, since a lookup with any
    // other key would quietly add an empty path.
    if (partPaths.empty()) {
        ReadPaths(engine::Json::object());
    }
    opacityChangeObj = ChildAt(menu, partPaths["opacityChangeObj"]);
    symetricSwitchObj = ChildAt(menu, partPaths["symetricSwitchObj"]);
    simetricSwitch = FindTemplatePart<UISwitch>(menu, partPaths["simetricSwitch"]);
    resetButton = FindTemplatePart<UIOstrelButton>(menu, partPaths["resetButton"]);
    saveButton = FindTemplatePart<UIOstrelButton>(menu, partPaths["saveButton"]);
    opacityPrev = FindTemplatePart<UIOstrelButton>(menu, partPaths["opacityPrev"]);
    opacityNext = FindTemplatePart<UIOstrelButton>(menu, partPaths["opacityNext"]);
    opacityLabel = FindTemplatePart<::UIOstrelLabel>(menu, partPaths["opacityLabel"]);
    cancelGamepadButton = FindTemplatePart<UIOstrelButton>(menu, partPaths["cancelGamepadButton"]);
    clampingPanel = FindTemplatePart<engine::UIPanel>(menu, partPaths["clampingPanel"]);
}

void LayoutEditor::SetUp(engine::SceneObject& menu, std::function<void()> close) {
    // A second call changes nothing: the listeners are not bound twice and the first close
    // function stays.
    if (isShown) {
        return;
    }
    isShown = true;
    closeMenu = std::move(close);
    FindParts(menu);
    SetUpRows();
    // Must come before the opacity is applied below, because it sets currentScheme.
    ActivateSchemes(menu);
    Saved = true;
    // The stored opacity is applied here directly and not through ChangeOpacity, which would mark
    // the fresh editor as having unsaved changes.
    buttonOpacity = PlayerDB::GetSchemeOpacity();
    ShowOpacity();
    if (UIControlScheme* scheme = currentScheme.Get()) {
        scheme->SetOpacity(buttonOpacity);
    }
    BindButtons(true);
    // Cancel has a use only while a binding waits, so it starts hidden; ShowEditButtons brings it
    // up.
    if (UIOstrelButton* cancel = cancelGamepadButton.Get()) {
        cancel->GetSceneObject().SetActive(false);
    }
}

void LayoutEditor::SetUpRows() {
    const PlayerSettingsData& settings = PlayerDB::Settings();
    // The gamepad scheme uses neither opacity nor mirroring here. Both rows are hidden and the
    // switch is left uninitialized.
    if (settings.control == ControlScheme::Gamepad) {
        if (engine::SceneObject* row = opacityChangeObj.Get()) {
            row->SetActive(false);
        }
        if (engine::SceneObject* row = symetricSwitchObj.Get()) {
            row->SetActive(false);
        }
        return;
    }
    if (engine::SceneObject* row = opacityChangeObj.Get()) {
        row->SetActive(true);
    }
    if (UISwitch* mirror = simetricSwitch.Get()) {
        mirror->Initialize(settings.schemeSymmetric);
        // Mirroring can be chosen only with automatic throttle and a control other than WheelAuto.
        // With WheelAuto and a stored setting of true, the switch gets false for both arguments
        // while the stored value stays true. SetUp binds the listener after this, so preparing the
        // switch cannot write back through OnSymmetricChange.
        const bool possible = settings.autoThrottle && settings.control != ControlScheme::WheelAuto;
        mirror->SetInteractable(possible, possible && settings.schemeSymmetric);
    }
}

void LayoutEditor::ActivateSchemes(engine::SceneObject& menu) {
    const ControlScheme control = PlayerDB::Settings().control;
    for (UIControlScheme* scheme : menu.FindAllInChildren<UIControlScheme>(true)) {
        const bool current = scheme->scheme == control;
        // Every scheme is called, not just the matching one: the others get activate false
        // together with destroy true. If none matches, currentScheme stays empty, and Save and
        // ResetToDefault then do nothing.
        scheme->Activate(current, true, true);
        if (current) {
            currentScheme = scheme;
        }
    }
}

void LayoutEditor::BindButtons(bool bind) {
    // Adding and removing build the callback from the same editor and method, so a removal names
    // exactly what was added. Keeping both directions in one function keeps the two lists of
    // controls equal.
    const auto bindClick = [bind](UIOstrelButton* button, LayoutEditor* editor, void (LayoutEditor::*action)()) {
        if (button == nullptr) {
            return;
        }
        if (bind) {
            button->AddListener(Callback<>(editor, action));
        } else {
            button->RemoveListener(Callback<>(editor, action));
        }
    };
    bindClick(saveButton.Get(), this, &LayoutEditor::Save);
    bindClick(resetButton.Get(), this, &LayoutEditor::ResetToDefault);
    bindClick(opacityPrev.Get(), this, &LayoutEditor::OnOpacityPrev);
    bindClick(opacityNext.Get(), this, &LayoutEditor::OnOpacityNext);
    bindClick(cancelGamepadButton.Get(), this, &LayoutEditor::CancelGamepadSetting);
    if (UISwitch* mirror = simetricSwitch.Get()) {
        if (bind) {
            mirror->AddListener(Callback<bool>(this, &LayoutEditor::OnSymmetricChange));
        } else {
            mirror->RemoveListener(Callback<bool>(this, &LayoutEditor::OnSymmetricChange));
        }
    }
}

// The callbacks point at this editor, so they have to come off while it still exists. isShown
// stays set, so SetUp does not bind them again.
void LayoutEditor::CleanUp() {
    BindButtons(false);
}

bool LayoutEditor::SymmetricOn() const {
    const PlayerSettingsData& settings = PlayerDB::Settings();
    const UIControlScheme* scheme = currentScheme.Get();
    // Read afresh on each call, so a flipped switch counts at once. A missing scheme does not rule
    // mirroring out; the settings alone then decide.
    return settings.steeringControl != SteeringControl::Gamepad && settings.autoThrottle && settings.schemeSymmetric &&
           (scheme == nullptr || scheme->scheme != ControlScheme::WheelAuto);
}

void LayoutEditor::SetSymmetricOn(bool on) {
    // Goes straight into the player's settings record, without waiting for Save.
    PlayerDB::Settings().schemeSymmetric = on;
}

void LayoutEditor::OnSymmetricChange(bool state) {
    SetSymmetricOn(state);
}

void LayoutEditor::ShowOpacity() {
    if (::UIOstrelLabel* label = opacityLabel.Get()) {
        // The 8-bit number is promoted to int here, so 50 becomes the text "50%" and not a
        // character.
        label->SetTextRaw(std::to_string(buttonOpacity) + "%");
    }
}

// The common path of both opacity buttons. The new value is shown and previewed on the scheme, and
// is kept only if Save follows.
void LayoutEditor::ChangeOpacity(std::uint8_t opacity) {
    buttonOpacity = opacity;
    ShowOpacity();
    if (UIControlScheme* scheme = currentScheme.Get()) {
        scheme->SetOpacity(buttonOpacity);
    }
    Saved = false;
}

void LayoutEditor::OnOpacityPrev() {
    // With values in steps of ten, 20 goes to 10 and the next press does nothing, so the buttons
    // never become fully transparent.
    if (buttonOpacity > MinOpacity) {
        ChangeOpacity(static_cast<std::uint8_t>(buttonOpacity - OpacityStep));
    }
}

void LayoutEditor::OnOpacityNext() {
    // 90 goes to 100 and the next press does nothing. The sum stays far below 255, so the cast
    // back to 8 bits loses nothing.
    if (buttonOpacity < MaxOpacity) {
        ChangeOpacity(static_cast<std::uint8_t>(buttonOpacity + OpacityStep));
    }
}

void LayoutEditor::Save() {
    UIControlScheme* scheme = currentScheme.Get();
    if (scheme == nullptr) {
        return;
    }
    // Set before the menu closes, so code that looks at the flag during closing finds no pending
    // changes. Closing comes last, after both the opacity and the layout have been handed over.
    // Without a scheme nothing is stored and the menu stays open.
    Saved = true;
    PlayerDB::ChangeSchemeOpacity(buttonOpacity);
    scheme->Save();
    // Calling an empty std::function would throw, so an editor without a close function just stays
    // open.
    if (closeMenu) {
        closeMenu();
    }
}

void LayoutEditor::ResetToDefault() {
    UIControlScheme* scheme = currentScheme.Get();
    if (scheme == nullptr) {
        return;
    }
    // A reset is an edit like any other: the default opacity reaches PlayerDB only with the next
    // Save.
    Saved = false;
    scheme->ResetToDefault();
    buttonOpacity = PlayerDB::defaultButtonOpacity;
    ShowOpacity();
}

void LayoutEditor::CancelGamepadSetting() {
    if (UIControlScheme* scheme = currentScheme.Get()) {
        // The buttons are not swapped back here; the scheme reports the end through its menu
        // interface.
        scheme->CancelGamepadSetting();
    }
}

// Save and reset are shown exactly when cancel is hidden, so a layout cannot be saved or reset
// from these buttons while a binding waits for its input.
void LayoutEditor::ShowEditButtons(bool shown) {
    SetShown(saveButton.Get(), shown);
    SetShown(resetButton.Get(), shown);
    SetShown(cancelGamepadButton.Get(), !shown);
}

void LayoutEditor::OnGamepadControlsWaiting() {
    IsGamepadControlsEditing = true;
    ShowEditButtons(false);
}

// Serves a finished binding and a cancelled one alike, since the scheme reports both in the same
// way.
void LayoutEditor::OnGamepadControlsEditEnd() {
    IsGamepadControlsEditing = false;
    ShowEditButtons(true);
}

} // namespace Module::UI
