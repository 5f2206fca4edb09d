#pragma once

#include "data/records/Currency.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenRef.h"
#include "foundation/Callback.h"

#include <string>

class IPurchasable;

namespace engine {
class Transform;
}

namespace Module::UI {

class UIHighlightButton;
class UIOstrelButton;

// A button that pops up at a world position (next to a tapped item) and shrinks away again; it passes listeners,
// prices and the tutorial action on to the button inside it.
class UIFloatingButton : public engine::Component {
public:
    static constexpr const char* TypeName = "UIFloatingButton";

    // What pops up; the component's own transform when the template names none.
    engine::Ref<engine::Transform> container;

    // The button inside, the first one among the children (inactive ones included) when the template names none.
    UIOstrelButton* Button();
    void SetButton(UIOstrelButton* button) { _button = button; }
    bool IsVisible() const { return isVisible; }

    void Show(const engine::Vector3& position);
    void Show();
    void Hide(bool smooth = true);

    void AddListener(const Callback<>& onClick);
    void RemoveListener(const Callback<>& onClick);
    void SetInteractable(bool interactable);
    void SetIngamePrice(FundType type, int amount);
    void SetIngamePrice(const IPurchasable& purchasable);
    void SetRealPrice(const std::string& storePrice);
    void HidePriceTag();
    void PlaySound();
    // The inner button when it is a highlight button, else null.
    UIHighlightButton* GetHighlightButton();
    void ActionDone();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Ref<UIOstrelButton> _button;
    bool isVisible = false;
    // The pop-up, kept for the component's life and paused between uses.
    engine::TweenRef showTween;
};

} // namespace Module::UI
