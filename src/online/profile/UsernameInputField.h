#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "foundation/Callback.h"

#include <string>
#include <string_view>

class UIOstrelLabel;

namespace Module::UI {
class UIHighlightButton;
}

namespace Module::Online {

// The player's name, edited with the device's text entry under the name rules: the entered text trimmed of white
// space, no unit of a refused general category, 5 to 15 UTF-16 units. A refused name shows an error notice and the
// stored name again; a longer one is cut and shown but not stored. Until a name is stored a generated one is shown,
// never stored. Template data: {"type": "UsernameInputField", child paths "editButton" and "field"}.
class UsernameInputField : public engine::Component {
public:
    static constexpr const char* TypeName = "UsernameInputField";
    static constexpr std::size_t MinUnits = 5;
    static constexpr std::size_t CharacterLimit = 15;

    engine::Ref<UI::UIHighlightButton> editButton;
    engine::Ref<::UIOstrelLabel> field;
    // The name now shown, and whether it was accepted.
    Callback<std::string, bool> onChange;

    // False when any UTF-16 unit is a non-spacing mark, a surrogate, other punctuation, a modifier or other symbol.
    static bool IsValidUsername(std::string_view text);

    void Highlight();
    // Shows the stored name.
    void Refresh();
    // Shows the value unless it is empty.
    void SetFieldValue(const std::string& value);
    // Starts the edit; its outcome comes through onChange.
    void EditUsername();

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Task<void> EditAsync();
    void Show(const std::string& name);
    // A refused name: the notice, the stored name again, and onChange with it, not accepted.
    void Refuse(const std::string& notice);

    std::string editButtonPath = "EditButton";
    std::string fieldPath = "Field";
    // The edit under way owns the text entry.
    bool keyboard = false;
};

} // namespace Module::Online
