/*
 * Loads the layout of one control scheme, applies it to the scheme's buttons and, in the editors,
 * collects and saves changes. Activate hides the scheme and schedules Show, which fades the panel
 * in and sets up either the pad picture or the touch buttons. For touch schemes, data is the
 * working layout and defaultData the fallback for records that cannot be used. Placement comes
 * before the handbrake setting, which has the last word on whether those buttons show. Edits stay
 * in data until Save.
 */
#include "hud/controls/UIControlScheme.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/render/JsonVectors.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UpdateType.h"
#include "engine/ui/UIPanel.h"
#include "foundation/input/JoystickInputs.h"
#include "foundation/playerloop/PlayerLooper.h"
#include "hud/controls/ButtonPlacement.h"
#include "hud/controls/ISchemeButton.h"
#include "hud/controls/OptionalPart.h"
#include "hud/editors/IEditLayoutMenu.h"
#include "hud/editors/UIControlSchemeButton.h"
#include "hud/editors/UIGamepadButton.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <algorithm>

namespace Module::UI {

namespace {

// The template's paths of the pad picture's parts and of the connection line.
constexpr const char* PictureFields[] = {"l1",        "l2",     "r1",         "r2",          "dPadLeft",
                                         "dPadRight", "dPadUp", "dPadDown",   "x",           "y",
                                         "a",         "b",      "leftAnalog", "rightAnalog", "connectedInfo"};

// The first record of the key in the layout, else the invalid record.
ButtonMap FindRecord(const std::vector<ButtonMap>& layout, int id) {
    // The first match wins, so later records with the same key have no effect.
    const auto found = std::find_if(layout.begin(), layout.end(), [id](const ButtonMap& map) { return map.id == id; });
    return found != layout.end() ? *found : ButtonMap{};
}

ButtonMap RecordOf(UIControlSchemeButton& button, bool enabled) {
    ButtonMap map;
    map.id = button.ButtonKey();
    map.coord = button.Coord();
    map.size = button.Size();
    map.enabled = enabled;
    return map;
}

} // namespace

void UIControlScheme::Deserialize(const engine::Json& json) {
    const int value = engine::JsonValue(json, "scheme", static_cast<int>(scheme));
    // The number is checked before the cast; one outside the range, such as -1, leaves the scheme
    // as it was.
    if (value >= 0 && value <= static_cast<int>(ControlScheme::WheelManual)) {
        scheme = static_cast<ControlScheme>(value);
    }
    for (const char* part : PictureFields) {
        // A missing path is stored as empty, which FindOptionalPart answers with null, so a
        // template may leave parts out.
        picturePaths[part] = engine::JsonValue(json, part, std::string());
    }
    green = engine::ReadColor(json, "green", green);
    red = engine::ReadColor(json, "red", red);
    gray = engine::ReadColor(json, "gray", gray);
}

void UIControlScheme::OnCreate() {
    menu = GetSceneObject().FindInParents<IEditLayoutMenu>(true);
    if (!Panel) {
        Panel = GetSceneObject().GetComponent<engine::UIPanel>();
    }
    // Hidden from the start; the fade in Show brings the panel up.
    SetAlpha(0.0f);
    if (!connectedInfo) {
        connectedInfo = FindOptionalPart<::UIOstrelLabel>(GetSceneObject(), picturePaths["connectedInfo"]);
    }
    if (scheme == ControlScheme::Gamepad) {
        CollectGamepadButtons();
    }
}

void UIControlScheme::CollectGamepadButtons() {
    gamepadButtons.clear();
    for (UIGamepadButton* button : GetSceneObject().FindAllInChildren<UIGamepadButton>(true)) {
        gamepadButtons.emplace_back(button);
    }
}

void UIControlScheme::OnEnable() {
    // Changes made while the scheme is disabled are not heard; TouchControlSettings reads the
    // setting afresh when the scheme is shown.
    PlayerDB::OnHandbrakeStateChanged.Add(this, &UIControlScheme::SetHandbrakeButtonsState);
}

void UIControlScheme::OnDisable() {
    PlayerDB::OnHandbrakeStateChanged.Remove(this, &UIControlScheme::SetHandbrakeButtonsState);
    // At shutdown the looper may go first, so its instance is asked for only while it exists.
    if (!OstrelLib::PlayerLoop::PlayerLooper::Destroyed()) {
        OstrelLib::PlayerLoop::PlayerLooper::Instance().RemoveUpdate(this);
    }
}

void UIControlScheme::SetAlpha(float alpha) {
    if (engine::UIPanel* panel = Panel.Get()) {
        panel->SetAlpha(alpha);
    }
}

void UIControlScheme::Activate(bool activate, bool editMode, bool destroy) {
    EditMode = editMode;
    // Stays false until Show has applied the settings.
    schemeReady = false;
    if (!Panel) {
        Panel = GetSceneObject().GetComponent<engine::UIPanel>();
    }
    // The destroy flag counts only when deactivating; with activate set it is ignored.
    if (!activate && destroy) {
        engine::Destroy(&GetSceneObject());
        return;
    }
    SetAlpha(0.0f);
    // In the race the whole object is off until Show; in the editors it stays on and only its
    // alpha hides it.
    if (!EditMode) {
        GetSceneObject().SetActive(false);
    }
    if (!activate) {
        return;
    }
    // The scheme may be destroyed before the delay is over, so the call goes through a reference
    // that it checks.
    const engine::Ref<UIControlScheme> self = this;
    engine::Tweens::DelayedCall(ShowDelay, [self] {
        if (UIControlScheme* live = self.Get()) {
            live->Show();
        }
    }).SetTarget(*this);
}

void UIControlScheme::Show() {
    // Unscaled time lets the fade run while the game is paused.
    if (engine::UIPanel* panel = Panel.Get()) {
        engine::Tweens::To([panel] { return panel->Alpha(); }, [panel](float alpha) { panel->SetAlpha(alpha); }, 1.0f,
                           FadeSeconds)
            .SetUpdate(engine::UpdateType::Unscaled)
            .SetTarget(*panel);
    }
    if (!EditMode) {
        GetSceneObject().SetActive(true);
    }
    if (scheme == ControlScheme::Gamepad) {
        GamepadControlSettings();
    } else {
        TouchControlSettings();
    }
    schemeReady = true;
}

std::vector<ISchemeButton*> UIControlScheme::SchemeButtons() {
    // The search runs until it finds something; after that the list is kept, and buttons added
    // later are not picked up.
    if (schemeButtons.empty()) {
        for (ISchemeButton* button : GetSceneObject().FindAllInChildren<ISchemeButton>(true)) {
            // Kept as component references, so a button destroyed later drops out in the loop
            // below and leaves no dangling interface pointer.
            schemeButtons.emplace_back(dynamic_cast<engine::Component*>(button));
        }
    }
    std::vector<ISchemeButton*> live;
    for (const engine::Ref<engine::Component>& component : schemeButtons) {
        if (auto* button = dynamic_cast<ISchemeButton*>(component.Get())) {
            live.push_back(button);
        }
    }
    return live;
}

void UIControlScheme::TouchControlSettings() {
    SchemeButtons();
    data.clear();
    // With no defaults stored yet, the template's own arrangement becomes the default. It must be
    // read before any repositioning, or the player's layout would be recorded in its place.
    if (EditMode && !PlayerDB::IsDefaultControlSchemeExists(scheme)) {
        CaptureDefaults();
        SetHandbrakeButtonsState();
        return;
    }
    // The flag picks the player's layout (false) or the defaults (true). With no stored layout
    // data is empty, and RepositionButtons leaves the buttons where the template put them.
    data = PlayerDB::LoadControlScheme(scheme, false).value_or(std::vector<ButtonMap>{});
    RepositionButtons();
    // After placement, because Reposition may show a handbrake button that the player's setting
    // hides.
    SetHandbrakeButtonsState();
    // The player's opacity shows in the race as in the editors.
    SetOpacity(PlayerDB::GetSchemeOpacity());
}

void UIControlScheme::CaptureDefaults() {
    const std::vector<ISchemeButton*> buttons = SchemeButtons();
    if (buttons.empty()) {
        return;
    }
    const std::uint8_t opacity = PlayerDB::GetSchemeOpacity();
    for (ISchemeButton* button : buttons) {
        // Only the editors' copies can report their position and size; other buttons are passed
        // over.
        if (auto* editorButton = dynamic_cast<UIControlSchemeButton*>(button)) {
            editorButton->SetOpacity(opacity);
            data.push_back(RecordOf(*editorButton, editorButton->GetSceneObject().ActiveInHierarchy()));
        }
    }
    PlayerDB::SetControlScheme(scheme, data, true);
    // Kept in memory too, so LoadDefaults has no need to read back what was just stored.
    defaultData = data;
}

void UIControlScheme::RepositionButtons() {
    const std::vector<ISchemeButton*> buttons = SchemeButtons();
    if (data.empty() || buttons.empty()) {
        return;
    }
    for (ISchemeButton* button : buttons) {
        const ButtonMap map = GetButtonData(button->ButtonKey());
        // A record that IsUsableRecord turns down gives way to the default for the same key, so
        // one bad entry does not spoil the rest of the layout.
        button->Reposition(IsUsableRecord(map) ? map : GetDefaultButtonData(button->ButtonKey()));
    }
}

ButtonMap UIControlScheme::GetButtonData(int id) {
    if (data.empty()) {
        return {};
    }
    if (!duplicatesRemoved) {
        data = RemoveDuplicates();
        duplicatesRemoved = true;
    }
    return FindRecord(data, id);
}

std::vector<ButtonMap> UIControlScheme::RemoveDuplicates() const {
    std::vector<ButtonMap> unique;
    for (const ButtonMap& map : data) {
        // Id 0 is the answer for a key not yet kept. Keys 3, 5, 3 leave the first 3 and the 5, in
        // that order.
        if (FindRecord(unique, map.id).id == 0) {
            unique.push_back(map);
        }
    }
    return unique;
}

void UIControlScheme::LoadDefaults() {
    // Read on first need and then kept; an empty result is asked for again next time.
    if (defaultData.empty()) {
        defaultData = PlayerDB::LoadControlScheme(scheme, true).value_or(std::vector<ButtonMap>{});
    }
}

ButtonMap UIControlScheme::GetDefaultButtonData(int id) {
    LoadDefaults();
    return FindRecord(defaultData, id);
}

void UIControlScheme::AssignButtonMap(UIControlSchemeButton& button) {
    if (!EditMode) {
        return;
    }
    const bool shown = button.GetSceneObject().ActiveInHierarchy();
    const auto found = std::find_if(data.begin(), data.end(),
                                    [&button](const ButtonMap& map) { return map.id == button.ButtonKey(); });
    if (data.empty()) {
        // The first record of an empty layout takes the button's visibility as it is; a key
        // missing from a filled layout is added as enabled. A known key is overwritten only while
        // its button is shown, so a hidden one keeps its earlier record.
        data.push_back(RecordOf(button, shown));
    } else if (found == data.end()) {
        data.push_back(RecordOf(button, true));
    } else if (shown) {
        *found = RecordOf(button, true);
    }
}

void UIControlScheme::Save() {
    // Only the scheme the player has selected is stored; edits to another are left unsaved here.
    if (!EditMode || PlayerDB::Settings().control != scheme) {
        return;
    }
    if (scheme == ControlScheme::Gamepad) {
        // Without a pad map there is nothing to store, and the player's settings stay as they are.
        if (gamepadMap) {
            PlayerDB::Settings().SetGamepadButtonMap(*gamepadMap);
        }
        return;
    }
    // An empty layout never replaces the stored one.
    if (!data.empty()) {
        PlayerDB::SetControlScheme(scheme, data, false);
    }
}

void UIControlScheme::ResetToDefault() {
    if (!EditMode) {
        return;
    }
    if (scheme == ControlScheme::Gamepad) {
        gamepadMap = JoystickInputs::defaultMap;
        SetButtonNames();
        return;
    }
    LoadDefaults();
    // Only the working copy is reset; the stored layout changes when Save runs.
    data = defaultData;
    RepositionButtons();
    SetHandbrakeButtonsState();
    for (ISchemeButton* button : SchemeButtons()) {
        // The buttons show the default opacity, but the player's stored value is not written here.
        button->SetOpacity(PlayerDB::defaultButtonOpacity);
    }
}

void UIControlScheme::SetOpacity(std::uint8_t opacity) {
    for (ISchemeButton* button : SchemeButtons()) {
        button->SetOpacity(opacity);
    }
}

void UIControlScheme::SetHandbrakeButtonsState() {
    // The buttons are needed only when the handbrake is not automatic. This runs both as the
    // setting's listener and directly after each placement.
    const bool shown = !PlayerDB::Settings().autoHandbrake;
    for (ISchemeButton* button : SchemeButtons()) {
        if (button->IsHandbrake()) {
            button->SetEnabled(shown);
        }
    }
}

} // namespace Module::UI
