#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class Prefab;
}

namespace Module::UI {
class UIOstrelButton;
}

namespace Module::Online {

// The languages of the localization tables, sorted by code, each with its own name and the current one marked;
// choosing one switches the game's language and closes the popup. The first row among the popup's children shows
// the first language, copies of the row template the others, under the popup's grid. Template data:
// {"type": "UILanguagePopup", "closeButton" (child path), "row" (the row's template)}.
class UILanguagePopup : public engine::Component {
public:
    static constexpr const char* TypeName = "UILanguagePopup";

    // The open popup; null when none is.
    static inline engine::Ref<UILanguagePopup> current;

    engine::Ref<UI::UIOstrelButton> closeButton;
    engine::Prefab* rowTemplate = nullptr;

    void Close();
    void SelectLanguage(const std::string& lang);

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::string closeButtonPath = "CloseButton";
};

} // namespace Module::Online
