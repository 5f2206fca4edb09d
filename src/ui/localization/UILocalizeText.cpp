/*
 * Writes a translated text into the label on the same object and repeats this when the language
 * changes. The label is looked up once at creation; the first text is set at start, later ones on
 * enabling or on the Manager's event.
 */
#include "ui/localization/UILocalizeText.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UIPanel.h"
#include "ui/localization/Manager.h"
#include "ui/widgets/UIOstrelLabel.h"

namespace Module::Localization {

void UILocalizeText::Deserialize(const engine::Json& data) {
    key = engine::JsonValue(data, "key", key);
}

void UILocalizeText::OnCreate() {
    label = GetSceneObject().GetComponent<UIOstrelLabel>();
}

void UILocalizeText::OnEnable() {
    // Before the first start OnStart does the work. On later enablings this catches up with a
    // language change missed while unsubscribed.
    if (started) {
        Refresh();
    }
    Manager::OnLocalize.Add(this, &UILocalizeText::Refresh);
}

void UILocalizeText::OnStart() {
    started = true;
    Refresh();
}

void UILocalizeText::OnDisable() {
    // Pairs with the Add in OnEnable; a handler left behind would be called on a disabled or
    // destroyed component.
    Manager::OnLocalize.Remove(this, &UILocalizeText::Refresh);
}

void UILocalizeText::Refresh() {
    if (label == nullptr) {
        engine::Log::Warning("No label found to localize {}", GetSceneObject().Name());
        return;
    }
    if (key.empty()) {
        engine::Log::Warning("Localization key empty, trying to localize value {}", label->Text());
        label->SetTextRaw(Manager::Get(label->Text()));
    } else {
        label->SetTextRaw(Manager::Get(key));
    }
    // Widgets anchored to the label follow its new size.
    if (engine::UIPanel* panel = GetSceneObject().FindInParents<engine::UIPanel>()) {
        panel->UpdateAnchors();
    }
}

} // namespace Module::Localization
