/*
 * Shows one language in the popup and reports a click on it. The popup calls Set once the row
 * exists; the row's button then leads to Select, which hands the stored code to the popup found
 * among the parents.
 */
#include "online/support/UILanguageRow.h"

#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "online/support/UILanguagePopup.h"
#include "ui/localization/Manager.h"
#include "ui/widgets/TemplateObject.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <algorithm>

namespace Module::Online {

void UILanguageRow::Deserialize(const engine::Json& data) {
    selectedPath = engine::JsonValue(data, "selected", selectedPath);
}

void UILanguageRow::OnCreate() {
    selected = UI::FindTemplateObject(GetSceneObject(), selectedPath);
    button = GetSceneObject().GetComponent<UI::UIOstrelButton>();
    // Set writes the name through the button, so a button without a label is given the first one
    // found among the row's children.
    if (button && !button->label) {
        button->label = GetSceneObject().FindInChildren<::UIOstrelLabel>(true);
    }
}

void UILanguageRow::OnEnable() {
    if (button) {
        button->AddListener(Callback<>(this, &UILanguageRow::Select));
    }
}

void UILanguageRow::OnDisable() {
    if (button) {
        button->RemoveListener(Callback<>(this, &UILanguageRow::Select));
    }
}

void UILanguageRow::Set(const std::string& code) {
    lang = code;
    const auto& names = Localization::Manager::code2Lang;
    // A code missing from the name table is shown as the code itself.
    const auto found = std::find_if(names.begin(), names.end(), [&](const auto& known) { return known.first == code; });
    if (button) {
        button->SetTextRaw(found != names.end() ? found->second : code);
    }
    // The mark is worked out only here, so it does not follow a later language change until Set
    // runs again.
    UI::SetShown(selected.Get(), code == Localization::Manager::Language());
}

void UILanguageRow::Select() {
    // Outside a popup the click does nothing.
    if (UILanguagePopup* popup = GetSceneObject().FindInParents<UILanguagePopup>(true)) {
        popup->SelectLanguage(lang);
    }
}

} // namespace Module::Online
