/*
 * Shows the player's name and runs its editing through the device's text entry. The edit button
 * starts EditAsync, which polls the entry once a frame until it closes, then checks the text and
 * either stores it, shows a cut form or hands over to Refuse. Each of these three outcomes goes
 * out through onChange; an abandoned or blank entry ends without a call.
 */
#include "online/profile/UsernameInputField.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerProfileData.h"
#include "data/settings/DefaultSettings.h"
#include "engine/core/Json.h"
#include "engine/core/Utf16Text.h"
#include "engine/device/TextEntry.h"
#include "engine/tasks/Awaiters.h"
#include "ui/overlays/Notify.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIHighlightButton.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <algorithm>
#include <array>

namespace Module::Online {

namespace {

// Marks, surrogates, other punctuation and symbols other than math and currency ones.
constexpr std::array<std::string_view, 5> RefusedCategories = {"Mn", "Cs", "Po", "Sk", "So"};

// With nothing stored, each call runs the generator again, and the result is not written to the
// profile.
std::string StoredOrDefaultName() {
    const std::string& stored = PlayerDB::User().Username();
    return stored.empty() ? DefaultSettings::GenerateDefaultUsername() : stored;
}

} // namespace

// One refused unit fails the whole text: "Racer!" fails because "!" is Po, while "Racer_1" passes,
// since "_" is Pc. Refusing Cs rules out every character that needs a surrogate pair, most emoji
// among them. An empty text passes here; EditAsync drops it earlier.
bool UsernameInputField::IsValidUsername(std::string_view text) {
    const std::vector<std::string> categories = engine::Utf16Text::UnitCategories(text);
    return std::none_of(categories.begin(), categories.end(), [](const std::string& category) {
        return std::find(RefusedCategories.begin(), RefusedCategories.end(), category) != RefusedCategories.end();
    });
}

void UsernameInputField::Deserialize(const engine::Json& data) {
    editButtonPath = engine::JsonValue(data, "editButton", editButtonPath);
    fieldPath = engine::JsonValue(data, "field", fieldPath);
}

void UsernameInputField::OnCreate() {
    editButton = UI::FindTemplatePart<UI::UIHighlightButton>(GetSceneObject(), editButtonPath);
    field = UI::FindTemplatePart<::UIOstrelLabel>(GetSceneObject(), fieldPath);
    // A name from the game services is shown as written, never read as markup.
    if (field) {
        field->SetSupportEncoding(false);
    }
}

void UsernameInputField::OnEnable() {
    // A name not stored yet is shown as a generated one, never stored.
    Show(StoredOrDefaultName());
    if (editButton) {
        editButton->AddListener(Callback<>(this, &UsernameInputField::EditUsername));
    }
}

// Pairs with OnEnable, so hiding and showing the field again does not stack listeners. An edit
// under way goes on.
void UsernameInputField::OnDisable() {
    if (editButton) {
        editButton->RemoveListener(Callback<>(this, &UsernameInputField::EditUsername));
    }
}

void UsernameInputField::OnDestroy() {
    keyboard = false;
}

void UsernameInputField::Highlight() {
    if (editButton) {
        editButton->Highlight(0.0f);
    }
}

void UsernameInputField::Refresh() {
    Show(PlayerDB::User().Username());
}

void UsernameInputField::SetFieldValue(const std::string& value) {
    if (!value.empty()) {
        Show(value);
    }
}

void UsernameInputField::Show(const std::string& name) {
    if (field) {
        field->SetTextRaw(name);
    }
}

void UsernameInputField::EditUsername() {
    EditAsync().Forget();
}

engine::Task<void> UsernameInputField::EditAsync() {
    // The component can be destroyed while the coroutine waits, so this reference is tested before
    // any member is read.
    const engine::Ref<UsernameInputField> self = this;
    engine::TextEntry::Open(StoredOrDefaultName(), {engine::TextEntry::Layout::Default, false, CharacterLimit});
    keyboard = true;
    while (engine::TextEntry::IsOpen()) {
        co_await engine::NextFrame();
    }
    // Status and text are read before Close ends the entry.
    const bool done = engine::TextEntry::GetStatus() == engine::TextEntry::Status::Done;
    const std::string name = engine::Utf16Text::TrimWhiteSpace(engine::TextEntry::Text());
    engine::TextEntry::Close();
    if (!self || !keyboard || !done || name.empty()) {
        co_return;
    }
    keyboard = false;
    // The character check precedes the length checks, so a short name with a refused character
    // gets the invalid-name notice.
    if (!IsValidUsername(name)) {
        Refuse("Notify.Error.InvalidUsername");
        co_return;
    }
    // Length counts UTF-16 units, not bytes of the string: 4 is refused, 5 to 15 are stored, 16 is
    // cut to 15.
    const std::size_t units = engine::Utf16Text::Length(name);
    if (units < MinUnits) {
        Refuse("Notify.Error.UsernameLimit");
        co_return;
    }
    if (units > CharacterLimit) {
        UI::Notify::Error("Notify.Error.UsernameLimit");
        const std::string cut = engine::Utf16Text::Prefix(name, CharacterLimit);
        Show(cut);
        onChange.Invoke(cut, true);
        co_return;
    }
    Show(name);
    PlayerDB::User().SetUsername(name);
    onChange.Invoke(name, true);
}

void UsernameInputField::Refuse(const std::string& notice) {
    UI::Notify::Error(notice);
    const std::string stored = PlayerDB::User().Username();
    Show(stored);
    onChange.Invoke(stored, false);
}

} // namespace Module::Online
