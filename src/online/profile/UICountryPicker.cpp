/*
 * Shows the countries in name order through a small set of reused rows and reports one country
 * before it closes. Creation collects the rows and the sorted list; start hooks up the wrap
 * content, which then asks OnInitItem to fill a row for each index it brings into view, and
 * scrolls to the player's country. A row's click comes back through CountryClicked, while the
 * cancel button and the back key share Cancel.
 */
#include "online/profile/UICountryPicker.h"

#include "data/PlayerDB.h"
#include "data/records/ICountry.h"
#include "data/records/PlayerProfileData.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISpringPanel.h"
#include "engine/ui/UIWrapContent.h"
#include "modes/extra/Countries.h"
#include "online/profile/UICountryRow.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelButton.h"

#include <algorithm>
#include <cstdlib>

namespace Module::Online {

using Core::Extra::Countries;
using Core::Extra::Country;

// With 200 countries and 9 rows, positions up to 3 leave the list at its top, 50 opens at item 46,
// and 198, being past 196, opens at 191. Position -1, a country not in the list, also stays at the
// top once there are five rows.
std::optional<int> UICountryPicker::InitialScrollItem(int position, int count, int rowCount) {
    if (position <= rowCount - RowsLeftWithoutScroll) {
        return std::nullopt;
    }
    const int first = position > count - RowsAbove ? position - rowCount + RowsBelowAtTheEnd : position - RowsAbove;
    return std::max(first, 0);
}

void UICountryPicker::Deserialize(const engine::Json& data) {
    cancelPath = engine::JsonValue(data, "cancel", cancelPath);
}

void UICountryPicker::OnCreate() {
    current = this;
    cancel = UI::FindTemplatePart<UI::UIOstrelButton>(GetSceneObject(), cancelPath);
    wrapper = GetSceneObject().FindInChildren<engine::UIWrapContent>(true);
    for (UICountryRow* row : GetSceneObject().FindAllInChildren<UICountryRow>(true)) {
        rows.emplace_back(row);
    }
    // The sort comes before the copy, so the picker's own list is in name order.
    Countries::OrderByName();
    countries = Countries::Instance().countries;
}

void UICountryPicker::OnStart() {
    if (cancel) {
        cancel->AddListener(Callback<>(this, &UICountryPicker::Cancel));
    }
    if (wrapper) {
        // Real indexes run downwards from 0: 200 countries give -199 to 0, and OnInitItem turns -3
        // into item 3.
        wrapper->minIndex = 1 - static_cast<int>(countries.size());
        wrapper->maxIndex = 0;
        wrapper->onInitItem = [this](engine::SceneObject& row, int index, int realIndex) {
            OnInitItem(row, index, realIndex);
        };
    }
    inited = true;
    const std::shared_ptr<const ICountry> own = PlayerDB::User().GetCountry();
    currentCountry = Countries::GetCountry(own ? own->CountryCode() : "");
    if (wrapper) {
        wrapper->SortBasedOnScrollMovement();
    }
    ScrollToCurrent();
}

void UICountryPicker::OnInitItem(engine::SceneObject& row, int index, int realIndex) {
    (void)row;
    const std::size_t item = static_cast<std::size_t>(std::abs(realIndex));
    if (index >= 0 && static_cast<std::size_t>(index) < rows.size() && rows[index] && item < countries.size()) {
        rows[index]->Set(countries[item]);
    }
}

// Needs currentCountry, so OnStart looks that up first. The offset is the first item times the row
// size: item 46 with rows of 60 scrolls by 2760.
void UICountryPicker::ScrollToCurrent() {
    const std::string code = currentCountry ? currentCountry->Code : "";
    const auto found = std::find_if(countries.begin(), countries.end(),
                                    [&](const std::shared_ptr<Country>& country) { return country->Code == code; });
    const int position = found == countries.end() ? -1 : static_cast<int>(found - countries.begin());
    const std::optional<int> first =
        InitialScrollItem(position, static_cast<int>(countries.size()), static_cast<int>(rows.size()));
    engine::UIScrollView* view = wrapper ? wrapper->GetSceneObject().FindInParents<engine::UIScrollView>() : nullptr;
    // A view is found only through the wrapper, so past this check the wrapper is set too.
    if (!first || view == nullptr) {
        return;
    }
    engine::UISpringPanel::Begin(view->GetSceneObject(), {0.0f, static_cast<float>(*first) * wrapper->itemSize, 0.0f},
                                 SpringStrength);
}

void UICountryPicker::CountryClicked(std::shared_ptr<Country> country) {
    if (!country || !inited) {
        return;
    }
    OnCountrySelected.Invoke(country);
    engine::Destroy(&GetSceneObject());
}

void UICountryPicker::OnBackPressed() {
    Cancel();
}

// Without a current country, as before OnStart has run, the picker closes and reports nothing.
void UICountryPicker::Cancel() {
    // A cancel reports the country the player had.
    if (currentCountry) {
        OnCountrySelected.Invoke(currentCountry);
    }
    engine::Destroy(&GetSceneObject());
}

void UICountryPicker::OnDestroy() {
    // A newer picker may already have taken the slot, and its reference must stay.
    if (current.Get() == this) {
        current = nullptr;
    }
    if (cancel) {
        cancel->RemoveListener(Callback<>(this, &UICountryPicker::Cancel));
    }
    if (wrapper) {
        // The handler captures this picker, so it must not outlive it.
        wrapper->onInitItem = nullptr;
    }
}

} // namespace Module::Online
