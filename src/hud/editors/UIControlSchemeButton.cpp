/*
 * Applies a layout's button map to one button of a scheme and reads the button's live place and
 * size back. Reposition pushes the map onto the widget, while Coord and Size read the widget
 * itself, so a direct edit of the widget is what they report. The widget and the scheme are looked
 * up on first use and then kept.
 */
#include "hud/editors/UIControlSchemeButton.h"

#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/ui/UIWidget.h"
#include "hud/controls/ButtonPlacement.h"
#include "hud/controls/OptionalPart.h"
#include "hud/controls/UIControlScheme.h"
#include "ui/widgets/UIOstrelSprite.h"

namespace Module::UI {

namespace {

float Hundredths(float value) {
    // 12.346 becomes 1234.6, then 1235, and comes back as 12.35.
    return engine::math::Round(value * 100.0f) / 100.0f;
}

} // namespace

void UIControlSchemeButton::Deserialize(const engine::Json& data) {
    buttonKey = engine::JsonValue(data, "buttonKey", buttonKey);
    iconPath = engine::JsonValue(data, "icon", iconPath);
}

void UIControlSchemeButton::OnCreate() {
    // An icon assigned beforehand wins over the path.
    if (!icon) {
        icon = FindOptionalPart<UIOstrelSprite>(GetSceneObject(), iconPath);
    }
}

void UIControlSchemeButton::SetEnabled(bool enabled) {
    GetSceneObject().SetActive(enabled);
}

void UIControlSchemeButton::Reposition(const ButtonMap& map) {
    const Placement placement = PlaceButton(buttonKey, Widget(), map);
    // Unchanged means the button keeps its present visibility, not that it is hidden.
    if (placement == Placement::Unchanged) {
        return;
    }
    const bool shown = placement == Placement::Shown;
    if (GetSceneObject().ActiveSelf() != shown) {
        GetSceneObject().SetActive(shown);
    }
}

void UIControlSchemeButton::SetOpacity(std::uint8_t opacity) {
    if (UIOstrelSprite* image = icon.Get()) {
        // The opacity counts in hundredths, so 75 gives an alpha of 0.75.
        image->SetAlpha(static_cast<float>(opacity) * 0.01f);
    }
}

engine::UIWidget* UIControlSchemeButton::Widget() {
    if (!_self) {
        _self = GetSceneObject().GetComponent<engine::UIWidget>();
    }
    return _self.Get();
}

UIControlScheme* UIControlSchemeButton::MyScheme() {
    if (!_scheme) {
        _scheme = GetSceneObject().FindInParents<UIControlScheme>(true);
    }
    return _scheme.Get();
}

engine::Vector2 UIControlSchemeButton::Coord() {
    const engine::Vector3 local = GetTransform().LocalPosition();
    return {Hundredths(local.x), Hundredths(local.y)};
}

ButtonMap::Size UIControlSchemeButton::Size() {
    const engine::UIWidget* own = Widget();
    // Without a widget the size is a default one, so callers need no null check.
    return own != nullptr ? ButtonMap::Size{own->Width(), own->Height()} : ButtonMap::Size{};
}

} // namespace Module::UI
