#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class SceneObject;
}

namespace Module::UI {
class UIOstrelButton;
}

namespace Module::Online {

// One language of the language popup: its own name, marked when it is the current language; a click chooses it.
// Template data: {"type": "UILanguageRow", "selected" (child path)}; the button is the one on the row's object.
class UILanguageRow : public engine::Component {
public:
    static constexpr const char* TypeName = "UILanguageRow";

    engine::Ref<engine::SceneObject> selected;
    engine::Ref<UI::UIOstrelButton> button;
    std::string lang;

    void Set(const std::string& code);
    void Select();

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string selectedPath = "Selected";
};

} // namespace Module::Online
