/*
 * Replaces the base button's click: a DestroyOnClick on the same object, if there is one, first
 * destroys its target, then the page that isPrivacy picks is opened.
 */
#include "ui/widgets/GoToAgreementButton.h"

#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "ui/widgets/DestroyOnClick.h"
#include "ui/widgets/Links.h"

namespace Module::UI {

void GoToAgreementButton::Deserialize(const engine::Json& data) {
    UIOstrelButton::Deserialize(data);
    isPrivacy = engine::JsonValue(data, "isPrivacy", isPrivacy);
}

void GoToAgreementButton::ButtonClick() {
    if (DestroyOnClick* destroyer = GetSceneObject().GetComponent<DestroyOnClick>()) {
        destroyer->DestroyThis();
    }
    Links::OpenURL(isPrivacy ? Links::PrivacyUrl() : Links::TermsUrl());
}

} // namespace Module::UI
