/*
 * Shows a price as text with at most one currency icon. Creation looks up the template parts that
 * are still unset and resets the tag. Each new price resets it again, so the icon and offset of
 * the one before do not linger. In-game prices all end in the overload taking a type and an int,
 * which also remembers its icon for UpdateAnchors and for a later Bundle price.
 */
#include "ui/widgets/UIPriceTag.h"

#include "data/records/IPurchasable.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "foundation/utils/ParseUtil.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIOstrelSprite.h"
#include "ui/widgets/WidgetUtils.h"

#include <optional>

namespace Module::UI {

void UIPriceTag::OnCreate() {
    // Must come before Reset, which works on the references filled in here.
    FindParts();
    Reset();
}

// A template's parts under their usual names: the content to move and, in it, the label and the icons.
void UIPriceTag::FindParts() {
    const engine::SceneObject& self = GetSceneObject();
    if (!priceTagContainer) {
        priceTagContainer = self.GetTransform().Find("Content");
    }
    if (!priceLabel) {
        priceLabel = FindTemplatePart<UIOstrelLabel>(self, "Content/Label");
    }
    // Pointers to the members, so that the loop can fill the references themselves.
    const std::pair<engine::Ref<UIOstrelSprite>*, const char*> icons[] = {{&cashIcon, "Content/Cash"},
                                                                          {&goldIcon, "Content/Gold"},
                                                                          {&creditsIcon, "Content/Credits"},
                                                                          {&fuelIcon, "Content/Fuel"}};
    for (const auto& [icon, path] : icons) {
        if (!*icon) {
            *icon = FindTemplatePart<UIOstrelSprite>(self, path);
        }
    }
}

void UIPriceTag::Deserialize(const engine::Json& data) {
    tagXOffset = engine::JsonValue(data, "tagXOffset", tagXOffset);
}

// Leaves the label's text and currentCurrencyIcon alone; IconOf relies on the remembered icon.
void UIPriceTag::Reset() {
    for (const auto* icon : {&cashIcon, &goldIcon, &creditsIcon, &fuelIcon}) {
        WidgetUtils::SetActive(icon->Get(), false);
    }
    if (engine::Transform* container = priceTagContainer.Get()) {
        container->SetLocalPosition({0.0f, 0.0f, 0.0f});
    }
}

void UIPriceTag::SetRealPrice(const std::string& price) {
    Reset();
    if (UIOstrelLabel* label = priceLabel.Get()) {
        label->SetTextRaw(price);
    }
}

UIOstrelSprite* UIPriceTag::IconOf(FundType type) const {
    switch (type) {
    case FundType::Cash:
        return cashIcon.Get();
    case FundType::Gold:
        return goldIcon.Get();
    case FundType::Credits:
        return creditsIcon.Get();
    case FundType::Fuel:
        return fuelIcon.Get();
    case FundType::Bundle:
        break;
    }
    // Bundle ends up here: after a Gold price it shows the gold icon again, and before any in-game
    // price it gets no icon.
    return currentCurrencyIcon.Get();
}

void UIPriceTag::SetIngamePrice(FundType type, int price) {
    // Has to run first, as it would undo the offset and hide the icon set below.
    Reset();
    if (UIOstrelLabel* label = priceLabel.Get()) {
        label->SetOverflow(engine::UILabel::Overflow::ResizeFreely);
        label->ToCurrency(price);
    }
    if (engine::Transform* container = priceTagContainer.Get()) {
        container->SetLocalPosition({tagXOffset, 0.0f, 0.0f});
    }
    currentCurrencyIcon = IconOf(type);
    if (UIOstrelSprite* icon = currentCurrencyIcon.Get()) {
        WidgetUtils::SetActive(icon, true);
        icon->UpdateAnchors();
    }
}

void UIPriceTag::SetIngamePrice(const IPurchasable& purchasable) {
    SetIngamePrice(purchasable.Currency(), purchasable.Price());
}

void UIPriceTag::SetIngamePrice(FundType type, const std::string& price) {
    // Parsed before the other overload can reset the tag, so a failed parse leaves the earlier
    // price and icon in place.
    if (const std::optional<int> amount = OstrelLib::Utils::ParseUtil::TryParseInt(price)) {
        SetIngamePrice(type, *amount);
    }
}

void UIPriceTag::UpdateAnchors() {
    UIOstrelSprite* icon = currentCurrencyIcon.Get();
    // After SetRealPrice the last icon is still remembered but inactive, so it is skipped here.
    if (icon && icon->GetSceneObject().ActiveInHierarchy()) {
        icon->UpdateAnchors();
    }
}

} // namespace Module::UI
