#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "foundation/Callback.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
class UIWrapContent;
} // namespace engine

namespace Module::UI {
class UIOstrelButton;
}

namespace Module::Core::Extra {
class Country;
}

namespace Module::Online {

class UICountryRow;

// The scrolling list of every country, sorted by name as the player's culture orders words, drawn by a few
// recycled rows and opened at the player's country. A choice or a cancel reports a country (a cancel the player's
// own) and closes the picker. Template data: {"type": "UICountryPicker", "cancel" (child path)}; the rows are the
// UICountryRow objects under the list's UIWrapContent.
class UICountryPicker : public engine::Component {
public:
    static constexpr const char* TypeName = "UICountryPicker";
    // Rows kept above the player's country when the list opens; near the end, the list's last rows fill the view.
    static constexpr int RowsAbove = 4;
    static constexpr int RowsLeftWithoutScroll = 6;
    static constexpr int RowsBelowAtTheEnd = 2;
    static constexpr float SpringStrength = 10.0f;

    // The open picker; null when none is.
    static inline engine::Ref<UICountryPicker> current;

    engine::Ref<UI::UIOstrelButton> cancel;
    Callback<std::shared_ptr<Core::Extra::Country>> OnCountrySelected;
    std::vector<std::shared_ptr<Core::Extra::Country>> countries;
    std::vector<engine::Ref<UICountryRow>> rows;
    engine::Ref<engine::UIWrapContent> wrapper;
    bool inited = false;
    std::shared_ptr<Core::Extra::Country> currentCountry;

    // The list's first visible item when it opens at the country at `position` of `count` shown by `rowCount`
    // rows; nothing when the list stays at its top.
    static std::optional<int> InitialScrollItem(int position, int count, int rowCount);

    // Ignored for no country or before the picker started.
    void CountryClicked(std::shared_ptr<Core::Extra::Country> country);
    // As the cancel button.
    void OnBackPressed();

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnInitItem(engine::SceneObject& row, int index, int realIndex);
    void ScrollToCurrent();
    void Cancel();

    std::string cancelPath = "Cancel";
};

} // namespace Module::Online
