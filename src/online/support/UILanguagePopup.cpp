/*
 * Lists the game's languages as rows and applies the one chosen. Start sorts the language codes,
 * fills the row already in the popup and makes the others from the template; a clicked row finds
 * the popup above it and calls SelectLanguage, which switches the language and closes.
 */
#include "online/support/UILanguagePopup.h"

#include "engine/core/Json.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UIGrid.h"
#include "online/support/UILanguageRow.h"
#include "ui/localization/Manager.h"
#include "ui/menus/TemplateReference.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelButton.h"

#include <algorithm>
#include <vector>

namespace Module::Online {

void UILanguagePopup::Deserialize(const engine::Json& data) {
    closeButtonPath = engine::JsonValue(data, "closeButton", closeButtonPath);
    rowTemplate = UI::LoadTemplate(data, "row");
}

void UILanguagePopup::OnCreate() {
    current = this;
    closeButton = UI::FindTemplatePart<UI::UIOstrelButton>(GetSceneObject(), closeButtonPath);
}

void UILanguagePopup::OnStart() {
    // A reference, not a copy: the sort reorders the localization manager's own list.
    std::vector<std::string>& codes = Localization::Manager::Instance().languages;
    std::sort(codes.begin(), codes.end());
    engine::UIGrid* grid = GetSceneObject().FindInChildren<engine::UIGrid>(true);
    UILanguageRow* first = GetSceneObject().FindInChildren<UILanguageRow>(true);
    // With codes de, en and fr, the existing row shows de and two copies show en and fr. Without a
    // template only de appears; without a grid the copies go beside the first row.
    if (first != nullptr && !codes.empty()) {
        first->Set(codes.front());
        engine::Transform* rows = grid ? &grid->GetTransform() : first->GetTransform().Parent();
        for (std::size_t i = 1; i < codes.size() && rowTemplate != nullptr; ++i) {
            engine::SceneObject& row = engine::Instantiate(*rowTemplate, rows, false);
            if (UILanguageRow* made = row.GetComponent<UILanguageRow>()) {
                made->Set(codes[i]);
            }
        }
    }
    // Laid out last, once all the copies exist.
    if (grid) {
        grid->Reposition();
    }
}

void UILanguagePopup::OnEnable() {
    if (closeButton) {
        closeButton->AddListener(Callback<>(this, &UILanguagePopup::Close));
    }
}

void UILanguagePopup::OnDisable() {
    if (closeButton) {
        closeButton->RemoveListener(Callback<>(this, &UILanguagePopup::Close));
    }
}

void UILanguagePopup::OnDestroy() {
    // Leaves the slot alone if a newer popup has taken it.
    if (current.Get() == this) {
        current = nullptr;
    }
}

void UILanguagePopup::Close() {
    engine::Destroy(&GetSceneObject());
}

void UILanguagePopup::SelectLanguage(const std::string& lang) {
    // The code may refer to the clicked row's own field, so it is used before Close destroys the
    // popup with its rows.
    Localization::Manager::SetLanguage(lang);
    Close();
}

} // namespace Module::Online
