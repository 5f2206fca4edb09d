/*
 * Lets the player toggle complaint categories and posts the chosen ones to the backend with the
 * star rating saved earlier. Creation finds the buttons and attaches the listeners. A category
 * click goes through Choose to SetState, which changes the shared list `problems` and redraws the
 * send button from it. The send button starts an asynchronous post that closes the menu and then
 * thanks the player, while going back records a refusal instead.
 */
#include "online/menus/RateUsDetailsMenu.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerMiscData.h"
#include "data/records/PlayerProfileData.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/net/HttpForm.h"
#include "engine/tasks/Awaiters.h"
#include "foundation/net/RequestUtil.h"
#include "online/backend/OstrelCloud.h"
#include "ui/localization/Strings.h"
#include "ui/overlays/LoadingCover.h"
#include "ui/overlays/Notify.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <algorithm>

namespace Module::Online {

// Paired with Categories by position: entry 4 is SoundClick, which calls Choose(4) and so toggles
// the "sounds" button. Reordering one list means reordering the other and the indexes in the
// header.
const std::array<RateUsDetailsMenu::Handler, RateUsDetailsMenu::Categories.size()>& RateUsDetailsMenu::Handlers() {
    static constexpr std::array<Handler, Categories.size()> handlers = {
        &RateUsDetailsMenu::GraphicssClick, &RateUsDetailsMenu::OptimizationClick, &RateUsDetailsMenu::PhysicsClick,
        &RateUsDetailsMenu::ControlsClick,  &RateUsDetailsMenu::SoundClick,        &RateUsDetailsMenu::ContentClick,
        &RateUsDetailsMenu::EconomyClick,   &RateUsDetailsMenu::GameplayClick,     &RateUsDetailsMenu::FuelClick,
        &RateUsDetailsMenu::RepairClick,    &RateUsDetailsMenu::OnlineClick,       &RateUsDetailsMenu::GeneralClick};
    return handlers;
}

void RateUsDetailsMenu::OnCreated() {
    const engine::SceneObject& self = GetSceneObject();
    for (std::size_t index = 0; index < Categories.size(); ++index) {
        categoryButtons[index] =
            UI::FindTemplatePart<UI::UIOstrelButton>(self, std::string("Categories/") + Categories[index]);
    }
    sendButton = UI::FindTemplatePart<UI::UIOstrelButton>(self, "SendButton");
    // Needs the button references filled in above, because Listen passes over empty ones.
    // ShowSendButton then hides the send button, as nothing is chosen yet.
    Listen(true);
    ShowSendButton();
}

void RateUsDetailsMenu::OnDestroy() {
    Listen(false);
    TypedMenu::OnDestroy();
}

void RateUsDetailsMenu::Listen(bool add) {
    // Adding and removing build the callback from the same object and handler, so a removal names
    // the listener that was added.
    const auto listen = [this, add](UI::UIOstrelButton* button, Handler handler) {
        if (!button) {
            return;
        }
        if (add) {
            button->AddListener(Callback<>(this, handler));
        } else {
            button->RemoveListener(Callback<>(this, handler));
        }
    };
    for (std::size_t index = 0; index < Categories.size(); ++index) {
        listen(categoryButtons[index].Get(), Handlers()[index]);
    }
    listen(sendButton.Get(), &RateUsDetailsMenu::SendClick);
}

void RateUsDetailsMenu::Choose(std::size_t category) {
    if (UI::UIOstrelButton* button = categoryButtons[category].Get()) {
        SetState(*button);
    }
}

// A toggle keyed by the scene object's name, which is also the text sent to the backend. With fuel
// and repair chosen, choosing fuel again leaves only repair and puts the fuel button back to
// Normal.
void RateUsDetailsMenu::SetState(UI::UIOstrelButton& button) {
    const std::string& name = button.GetSceneObject().Name();
    const auto chosen = std::find(problems.begin(), problems.end(), name);
    if (chosen != problems.end()) {
        problems.erase(chosen);
        button.SetState(UI::UIOstrelButton::State::Normal, true);
    } else {
        problems.push_back(name);
        button.SetState(UI::UIOstrelButton::State::Disabled, true);
    }
    ShowSendButton();
}

void RateUsDetailsMenu::ShowSendButton() {
    UI::UIOstrelButton* send = sendButton.Get();
    if (!send) {
        return;
    }
    send->GetSceneObject().SetActive(!problems.empty());
    if (problems.empty()) {
        return;
    }
    if (::UIOstrelLabel* caption = send->GetSceneObject().FindInChildren<::UIOstrelLabel>(true)) {
        caption->SetTextRaw(Strings::LocalizeFormat("Button.SEND_FORMAT", static_cast<int>(problems.size())));
    }
}

void RateUsDetailsMenu::SendClick() {
    // ShowSendButton hides the button while the list is empty; a call that arrives anyway counts
    // as going back, refusal included.
    if (problems.empty()) {
        OnBackPressed();
        return;
    }
    Send().Forget();
}

engine::Task<void> RateUsDetailsMenu::Send() {
    UI::LoadingCover::Show("Cover.ConnectingServer");
    PlayerProfileData& profile = PlayerDB::User();
    engine::HttpForm form;
    form.AddField("sid", profile.ServiceID());
    if (profile.IsRemotePlayer()) {
        form.AddField("uid", profile.ID);
    }
    // RateUsMenu::Send stored this rating before it opened the details menu.
    form.AddField("stars", std::to_string(PlayerDB::Misc().feedbackStars));
    // The list travels as JSON text inside one form field: fuel and repair give
    // {"Items":["fuel","repair"]}.
    form.AddField("prob", engine::Json{{"Items", problems}}.dump());
    // The answer changes nothing: the player is thanked whatever it is.
    co_await OstrelLib::Utils::RequestUtil::PostDataWithHandle(OstrelCloud::Url(FeedbackPath), std::move(form));
    UI::LoadingCover::Hide();
    SmoothClose({}, true);
    // From the close onwards only class constants are used, so the rest of the task does not read
    // the menu's members.
    co_await engine::DelayMs(ThanksDelayMs);
    UI::Notify::Message("Notify.Msg.Feedback", ThanksSeconds);
}

void RateUsDetailsMenu::OnBackPressed() {
    PlayerDB::Misc().FeedbackRejected();
    TypedMenu::OnBackPressed();
}

} // namespace Module::Online
