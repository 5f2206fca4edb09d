/*
 * Shows five stars, keeps the picked count in `selection` and sends the player on according to it.
 * Part paths come from the template data, so Deserialize has to run before OnCreated looks the
 * parts up. A star click goes to Select, which redraws the stars and the message; Send stores the
 * rating and picks the next screen.
 */
#include "online/menus/RateUsMenu.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerMiscData.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "online/menus/RateUsDetailsMenu.h"
#include "ui/widgets/Links.h"
#include "ui/widgets/TemplateObject.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"

namespace Module::Online {

namespace {

// Indexes count from 0 but the names from 1: index 0 gives "Stars/Star1", index 4 gives
// "Stars/Star5".
std::string StarPath(std::size_t index) {
    return "Stars/Star" + std::to_string(index + 1);
}

} // namespace

void RateUsMenu::Deserialize(const engine::Json& data) {
    TypedMenu::Deserialize(data);
    // The present value is passed as the fallback, so the defaults in the header hold for data
    // without these keys.
    starMsgPath = engine::JsonValue(data, "starMsg", starMsgPath);
    sendButtonPath = engine::JsonValue(data, "sendButton", sendButtonPath);
}

void RateUsMenu::FindParts() {
    const engine::SceneObject& self = GetSceneObject();
    starMsg = UI::FindTemplatePart<::UIOstrelLabel>(self, starMsgPath);
    sendButton = UI::FindTemplatePart<UI::UIOstrelButton>(self, sendButtonPath);
    for (std::size_t index = 0; index < Stars; ++index) {
        stars[index] = UI::FindTemplatePart<UI::UIOstrelButton>(self, StarPath(index));
        filledStars[index] = UI::FindTemplateObject(self, StarPath(index) + "/Filled");
    }
}

void RateUsMenu::OnCreated() {
    FindParts();
    using Handler = void (RateUsMenu::*)();
    constexpr std::array<Handler, Stars> handlers = {&RateUsMenu::OnStar1, &RateUsMenu::OnStar2, &RateUsMenu::OnStar3,
                                                     &RateUsMenu::OnStar4, &RateUsMenu::OnStar5};
    for (std::size_t index = 0; index < Stars; ++index) {
        if (UI::UIOstrelButton* star = stars[index].Get()) {
            star->AddListener(Callback<>(this, handlers[index]));
        }
    }
    if (UI::UIOstrelButton* send = sendButton.Get()) {
        send->AddListener(Callback<>(this, &RateUsMenu::Send));
    }
    // Comes after FindParts, so the preset of five also reaches the filled stars and the message.
    OnStar5();
}

void RateUsMenu::Select(std::uint8_t count) {
    selection = count;
    for (std::size_t index = 0; index < Stars; ++index) {
        if (engine::SceneObject* filled = filledStars[index].Get()) {
            // A count of 3 lights indexes 0, 1 and 2 and turns 3 and 4 off.
            filled->SetActive(index < count);
        }
    }
    if (starMsg) {
        starMsg->SetText("RateUs." + std::to_string(count) + "s");
    }
}

// Changes only the filled stars; `selection` and the message stay as they were.
void RateUsMenu::SetStars(bool active) {
    for (const engine::Ref<engine::SceneObject>& filled : filledStars) {
        if (filled) {
            filled->SetActive(active);
        }
    }
}

void RateUsMenu::Send() {
    // Stored before closing, because the details menu posts this value rather than receiving it as
    // an argument. Neither closing callback captures the menu, so they do not depend on it still
    // existing.
    PlayerDB::Misc().feedbackStars = selection;
    if (selection >= StorePageFrom) {
        SmoothClose([] { UI::Links::OpenURL(UI::Links::StorePageUrl()); }, true);
        return;
    }
    SmoothClose([] { RateUsDetailsMenu::Show(); }, false);
}

void RateUsMenu::OnBackPressed() {
    PlayerDB::Misc().FeedbackRejected();
    TypedMenu::OnBackPressed();
}

} // namespace Module::Online
