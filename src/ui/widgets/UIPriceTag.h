#pragma once

#include "data/records/Currency.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

class IPurchasable;
class UIOstrelLabel;
class UIOstrelSprite;

namespace engine {
class Transform;
}

namespace Module::UI {

// The price on a buy, repair or unlock button: an amount with the icon of its currency, or a store's price text
// without one. Buttons reach it through their price operations, which also make it visible. A template names its
// parts by place: "Content" and in it "Label", "Cash", "Gold", "Credits" and "Fuel".
class UIPriceTag : public engine::Component {
public:
    static constexpr const char* TypeName = "UIPriceTag";

    // How far the content moves right to make room for the currency icon.
    float tagXOffset = 22.0f;
    engine::Ref<engine::Transform> priceTagContainer;
    engine::Ref<UIOstrelLabel> priceLabel;
    engine::Ref<UIOstrelSprite> cashIcon;
    engine::Ref<UIOstrelSprite> goldIcon;
    engine::Ref<UIOstrelSprite> creditsIcon;
    engine::Ref<UIOstrelSprite> fuelIcon;

    // Hides every icon and puts the content back at the centre.
    void Reset();
    // The store's text as it stands, without an icon.
    void SetRealPrice(const std::string& price);
    // The amount in grouped digits with its currency's icon; a kind without an icon of its own (Bundle) keeps the
    // icon shown last.
    void SetIngamePrice(FundType type, int price);
    void SetIngamePrice(const IPurchasable& purchasable);
    // The same for an amount given as text; text that is not a plain integer changes nothing.
    void SetIngamePrice(FundType type, const std::string& price);
    // Re-anchors the icon shown, while it is visible.
    void UpdateAnchors();

    UIOstrelSprite* CurrentCurrencyIcon() const { return currentCurrencyIcon.Get(); }
    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;

private:
    void FindParts();
    UIOstrelSprite* IconOf(FundType type) const;

    engine::Ref<UIOstrelSprite> currentCurrencyIcon;
};

} // namespace Module::UI
