/*
 * Looks up which link of the label lies under the last pointer position and reacts only to the
 * privacy one, handing its address to Links for the confirmation.
 */
#include "ui/widgets/ShowContentFromURL.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UILabel.h"
#include "ui/widgets/Links.h"

namespace Module::UI {

void ShowContentFromURL::OnCreate() {
    label = GetSceneObject().GetComponent<engine::UILabel>();
}

void ShowContentFromURL::OnClick() {
    engine::UILabel* text = label.Get();
    if (!text) {
        return;
    }
    if (text->GetUrlAtPosition(engine::UICamera::LastWorldPosition()) == PrivacyLink) {
        Links::AskOpenURL(Links::PrivacyUrl());
    }
}

} // namespace Module::UI
