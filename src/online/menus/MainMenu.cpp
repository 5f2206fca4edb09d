/*
 * Runs the main menu: it shows career and versus progress, opens the game modes, and guides
 * players who have not yet started the career. OnEnable finds the parts first, because the
 * listeners, captions and badge all work on them, and OnDisable takes the listeners off again.
 * Whatever must not collide with an animation or another pending action runs as a detached task
 * that first awaits WaitToShow. Since the menu can disappear during such a wait, tasks hold a Ref
 * to it. The flags in PlayerDB decide between the guide on one side and the rating prompt and
 * privacy button on the other.
 */
#include "online/menus/MainMenu.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerMiscData.h"
#include "data/records/PlayerProfileData.h"
#include "data/services/ProgressionServices.h"
#include "data/settings/RequiredAction.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Application.h"
#include "engine/tasks/Awaiters.h"
#include "engine/ui/TextMarkup.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIWidget.h"
#include "foundation/utils/HierarchyUtil.h"
#include "modes/GameMode.h"
#include "modes/career/CareerSeasons.h"
#include "modes/free/FreeGameMode.h"
#include "modes/versus/VSGameMode.h"
#include "online/menus/MailBadge.h"
#include "online/menus/RateUsMenu.h"
#include "online/services/OnlineProgressionServices.h"
#include "online/services/OnlineStoreServices.h"
#include "ui/localization/Strings.h"
#include "ui/menus/MenuSystem.h"
#include "ui/overlays/ConfirmationDialog.h"
#include "ui/overlays/NoActonDialog.h"
#include "ui/services/GarageServices.h"
#include "ui/widgets/HeaderGiftBoxButton.h"
#include "ui/widgets/TemplateObject.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/TutorialHost.h"
#include "ui/widgets/UIHighlightButton.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <exception>

namespace Module::Online {

namespace {

using UI::UIOstrelButton;

// A missing button or a button without a label is passed over, so templates may leave either out.
void SetCaption(UIOstrelButton* button, const std::string& text) {
    ::UIOstrelLabel* caption = button ? button->GetSceneObject().FindInChildren<::UIOstrelLabel>(true) : nullptr;
    if (caption) {
        caption->SetTextRaw(text);
    }
}

// Adding and removing share one helper so that both build the callback from the same menu and
// handler; removal finds the listener only by that match.
void Listen(UIOstrelButton* button, MainMenu* menu, void (MainMenu::*handler)(), bool add) {
    if (!button) {
        return;
    }
    if (add) {
        button->AddListener(Callback<>(menu, handler));
    } else {
        button->RemoveListener(Callback<>(menu, handler));
    }
}

// The first child of the object that is a widget.
engine::UIWidget* FirstChildWidget(const engine::SceneObject& owner) {
    // Looks at direct children only, so a widget nested deeper is not taken for the badge.
    const engine::Transform& self = owner.GetTransform();
    for (int index = 0; index < self.ChildCount(); ++index) {
        if (auto* widget = self.GetChild(index)->GetSceneObject().GetComponent<engine::UIWidget>()) {
            return widget;
        }
    }
    return nullptr;
}

} // namespace

void MainMenu::Deserialize(const engine::Json& data) {
    // Each path keeps its present value when the template data does not name it.
    TypedMenu::Deserialize(data);
    paths.mail = engine::JsonValue(data, "mail", paths.mail);
    paths.vsButton = engine::JsonValue(data, "vsButton", paths.vsButton);
    paths.eventsButton = engine::JsonValue(data, "eventsButton", paths.eventsButton);
    paths.careerButton = engine::JsonValue(data, "careerButton", paths.careerButton);
    paths.freeRaceButton = engine::JsonValue(data, "freeRaceButton", paths.freeRaceButton);
    paths.gamePassButton = engine::JsonValue(data, "gamePassButton", paths.gamePassButton);
    paths.privacyPolicyButton = engine::JsonValue(data, "privacyPolicyButton", paths.privacyPolicyButton);
}

void MainMenu::FindParts() {
    const engine::SceneObject& self = GetSceneObject();
    mail = UI::FindTemplatePart<MailBadge>(self, paths.mail);
    vsButton = UI::FindTemplatePart<UIOstrelButton>(self, paths.vsButton);
    eventsButton = UI::FindTemplatePart<UIOstrelButton>(self, paths.eventsButton);
    careerButton = UI::FindTemplatePart<UI::UIHighlightButton>(self, paths.careerButton);
    freeRaceButton = UI::FindTemplatePart<UIOstrelButton>(self, paths.freeRaceButton);
    gamePassButton = UI::FindTemplatePart<UIOstrelButton>(self, paths.gamePassButton);
    privacyPolicyButton = UI::FindTemplateObject(self, paths.privacyPolicyButton);
}

void MainMenu::ShowInstance() {
    TypedMenu::ShowInstance();
    // The badge recounts by itself on arrival or enable, but not when a message is read. Showing
    // the menu again covers messages read in the meantime.
    if (mail) {
        mail->CheckNotification();
    }
}

void MainMenu::OnEnable() {
    FindParts();
    AddListeners();
    ShowProgress();
    ShowEventsBadge();
    OnlineStoreServices::Current().ActivateOfferBanners(GetSceneObject());
    // Started at each enable until the career has been played, so an interrupted guide gets
    // another chance. ShowTutorialAsync checks what has already been shown.
    if (!PlayerDB::Games().pathToGloryPlayed) {
        ShowTutorialAsync().Forget();
    }
}

void MainMenu::OnDisable() {
    // Undoes AddListeners, so the next OnEnable does not register a second callback and make one
    // click act twice.
    RemoveListeners();
    // The menu base's own disable step runs too, so the menu is never left reported as shown or tweening.
    TypedMenu::OnDisable();
}

void MainMenu::AddListeners() {
    Listen(eventsButton.Get(), this, &MainMenu::OnEventsClick, true);
    Listen(gamePassButton.Get(), this, &MainMenu::OnGamePassClick, true);
    Listen(careerButton.Get(), this, &MainMenu::OnCareerClick, true);
    Listen(vsButton.Get(), this, &MainMenu::OnVsClick, true);
    Listen(freeRaceButton.Get(), this, &MainMenu::OnFreeRaceClick, true);
}

void MainMenu::RemoveListeners() {
    Listen(eventsButton.Get(), this, &MainMenu::OnEventsClick, false);
    Listen(gamePassButton.Get(), this, &MainMenu::OnGamePassClick, false);
    Listen(careerButton.Get(), this, &MainMenu::OnCareerClick, false);
    Listen(vsButton.Get(), this, &MainMenu::OnVsClick, false);
    Listen(freeRaceButton.Get(), this, &MainMenu::OnFreeRaceClick, false);
}

void MainMenu::ShowProgress() {
    // While a mode has no instance its button keeps the caption it had. With 3 of 20 done the
    // versus button reads "3 / 20".
    if (const Core::VSGameMode* versus = Core::VSGameMode::GetInstance()) {
        int done = 0;
        int total = 0;
        versus->GetVSProgress(done, total);
        SetCaption(vsButton.Get(), std::to_string(done) + " / " + std::to_string(total));
    }
    if (const Core::CareerSeasons* career = Core::CareerSeasons::Instance()) {
        SetCaption(careerButton.Get(), Strings::Format("{0}%", {career->CalculateCompletePercent()}));
    }
}

void MainMenu::ShowEventsBadge() {
    engine::UIWidget* badge = eventsButton ? FirstChildWidget(eventsButton->GetSceneObject()) : nullptr;
    if (!badge) {
        return;
    }
    bool isNew = false;
    const IEventLayout* layout = ProgressionServices::Current().GetActiveEventLayout(isNew);
    // Shown only if an event layout is active and the saved game data wants it highlighted;
    // otherwise the badge is switched off explicitly, as it may still be on from before.
    badge->GetSceneObject().SetActive(layout && PlayerDB::Games().HighlightEventLayout(*layout));
}

void MainMenu::OnCreated() {
    // Before the first career play only the guide from OnEnable runs: no rating prompt, no privacy
    // button, and the race mode is left in place.
    if (!PlayerDB::Games().pathToGloryPlayed) {
        return;
    }
    if (PlayerDB::Misc().ShouldAskRateUs()) {
        AskRateUsAsync().Forget();
    }
    ShowPrivacyPolicyButton();
    Core::RaceModeSeam::Delete();
}

void MainMenu::ShowPrivacyPolicyButton() {
    engine::SceneObject* button = privacyPolicyButton.Get();
    if (!button) {
        return;
    }
    // The button must be active before the grid is laid out, so that it is counted among the
    // cells.
    button->SetActive(true);
    engine::Transform* parent = button->GetTransform().Parent();
    if (engine::UIGrid* grid = parent ? parent->GetSceneObject().GetComponent<engine::UIGrid>() : nullptr) {
        grid->Reposition();
    }
}

void MainMenu::OnEventsClick() {
    OnlineProgressionServices::Current().OpenEventsMenu();
}

void MainMenu::OnCareerClick() {
    OnlineProgressionServices::Current().OpenCareerMenu();
}

void MainMenu::OnGamePassClick() {
    UI::NoActonDialog::Display("Dialog.Title.Soon", "Dialog.Msg.ComeLater");
}

void MainMenu::OnVsClick() {
    OpenVSAsync().Forget();
}

void MainMenu::OnFreeRaceClick() {
    OpenFreeRaceAsync().Forget();
}

// Waits for the gift box animation, then for the menu's own tween, then for any action the menu
// system is waiting for. If the menu is destroyed, the empty Ref ends the second wait and the task
// still completes normally, so callers must check for themselves that the menu exists.
engine::Task<void> MainMenu::WaitToShow() {
    const engine::Ref<MainMenu> self = this;
    co_await engine::WaitWhile([] { return UI::HeaderGiftBoxButton::IsAnimating; });
    co_await engine::WaitWhile([&self] { return self && self->IsTweening(); });
    if (UI::MenuSystem::WaitForAction()) {
        co_await engine::WaitWhile([] { return UI::MenuSystem::WaitForAction(); });
    }
}

engine::Task<void> MainMenu::OpenVSAsync() {
    // The task is started with Forget, so nobody awaits it and a failure has to be caught and
    // logged here.
    try {
        co_await WaitToShow();
        // Prepare needs the loaded mode, and the garage is opened only after the mode is ready. A
        // click made early therefore waits and is not lost.
        co_await engine::WaitUntil([] { return Core::VSGameMode::IsLoaded(); });
        Core::VSGameMode::Prepare();
        UiGarageServices::Current().OpenGarageInBackground(Cars::CarGroup::CLASSIC);
    } catch (const std::exception& error) {
        engine::Log::Warning("The versus garage did not open: {}", error.what());
    }
}

engine::Task<void> MainMenu::OpenFreeRaceAsync() {
    try {
        co_await WaitToShow();
        // Same order as for versus, but here the mode is created anew before the garage opens.
        co_await engine::WaitUntil([] { return Core::FreeGameMode::IsLoaded(); });
        Core::FreeGameMode::Create();
        UiGarageServices::Current().OpenGarageInBackground(Cars::CarGroup::CLASSIC);
    } catch (const std::exception& error) {
        engine::Log::Warning("The free-race garage did not open: {}", error.what());
    }
}

// The name is chosen by the player and gets inserted into the host's lines, so markup in it is
// removed first.
std::string MainMenu::PlayerName() {
    return engine::MarkedText::StripMarkup(PlayerDB::User().Username());
}

engine::Task<void> MainMenu::ShowTutorialAsync() {
    const engine::Ref<MainMenu> self = this;
    // Returns before the button lock is touched, so an inactive menu neither sets nor releases it.
    if (!OstrelLib::Utils::HierarchyUtil::GetActive(this)) {
        co_return;
    }
    try {
        co_await WaitToShow();
        // Locked is shared by every UIOstrelButton. It is set only after the waiting is over, and
        // the catch below lets both the normal and the failing path reach the line that releases
        // it.
        UIOstrelButton::Locked = true;
        // A player with tutorialVsPlay set is welcomed once, unless tutorialPathToGlory is set
        // too, in which case nothing is shown. Everyone else is led to the first race.
        if (PlayerDB::Misc().tutorialVsPlay) {
            if (!PlayerDB::Misc().tutorialPathToGlory) {
                co_await WelcomeOldPlayer();
            }
        } else if (self) {
            co_await self->GuideToFirstRace();
        }
    } catch (const std::exception& error) {
        engine::Log::Warning("The first-menu guide stopped: {}", error.what());
    }
    UIOstrelButton::Locked = false;
}

engine::Task<void> MainMenu::WelcomeOldPlayer() {
    UI::TutorialHost::GetInstance();
    UI::TutorialHost::AddRaw(Strings::LocalizeFormat("Host.Welcome1_Format", PlayerName()), Welcome1Hold);
    UI::TutorialHost::Add("Host.Welcome2", Welcome2Hold);
    // The callback may run after the button is gone, so it holds a Ref and checks it before
    // highlighting.
    const engine::Ref<UI::UIHighlightButton> career = careerButton;
    Callback<> welcomed;
    welcomed.Add(this, [career] {
        // Set in the callback and not when the lines are queued, so until it runs a later enable
        // can start the welcome again.
        PlayerDB::Misc().tutorialPathToGlory = true;
        if (UI::UIHighlightButton* button = career.Get()) {
            button->Highlight(RequiredAction::Action::FirstPlay, 0.0f);
        }
    });
    UI::TutorialHost::Play(welcomed, WelcomeDelay);
    co_return;
}

engine::Task<void> MainMenu::GuideToFirstRace() {
    UI::TutorialHost* host = UI::TutorialHost::GetInstance();
    UI::UIHighlightButton* career = careerButton.Get();
    // Without a host or a career button there is nothing to point at; the flag stays unset and the
    // next enable tries again.
    if (!host || !career) {
        co_return;
    }
    // After an account deletion the line leaves out the player's name.
    const std::string message = PlayerDB::User().AccountDeleted()
                                    ? Strings::Localize("Host.OldPlayerFirstPlay")
                                    : Strings::LocalizeFormat("Host.FirstPlay_Format", PlayerName());
    Callback<> clicked;
    // The flag is written by the click callback, so a guide that never gets its click does not
    // count as done.
    clicked.Add(this, [] { PlayerDB::Misc().tutorialPathToGlory = true; });
    std::vector<UI::HostMsg> messages;
    messages.emplace_back(message, FirstPlayHold);
    co_await host->WaitForClick(*career, false, std::move(messages), clicked, 0.0f);
}

engine::Task<void> MainMenu::AskRateUsAsync() {
    const engine::Ref<MainMenu> self = this;
    if (!OstrelLib::Utils::HierarchyUtil::GetActive(this)) {
        co_return;
    }
    // Lets the menu's opening animation and a short extra pause pass before the prompt is
    // considered.
    co_await engine::Delay(AnimDuration + RateUsExtraDelay);
    // The menu may have been destroyed during the delay, and WaitToShow is a member call, so the
    // Ref is tested first.
    if (!self) {
        co_return;
    }
    co_await self->WaitToShow();
    // Tested again after the second wait: the player may have left the menu, and the prompt must
    // not appear over another one.
    if (self && OstrelLib::Utils::HierarchyUtil::GetActive(self.Get())) {
        RateUsMenu::Show();
    }
}

void MainMenu::OnBackPressed() {
    UI::MenuSystem* system = UI::MenuSystem::Instance();
    // Refuses the press while the menu is not interactable, the menu system is missing or its back
    // button is disabled.
    const auto mayAct = [this, system] { return IsInteractable() && system && system->BackButtonActive(); };
    if (!mayAct()) {
        return;
    }
    // A running guide gets the press itself, so the exit dialog is not opened on top of it.
    if (UI::TutorialHost* host = UI::TutorialHost::current.Get()) {
        host->OnBackPressed();
        return;
    }
    if (!mayAct()) {
        return;
    }
    // Closes the highlight before the dialog is shown.
    UI::UIHighlightButton::Close(true);
    UI::ConfirmationDialog::Create("Dialog.Title.Exit", "Dialog.Msg.ExitGame")
        .SetPositiveButton("Button.EXIT", Callback<>(&MainMenu::Quit))
        .SetNegativeButton("Button.CANCEL")
        .Display();
}

void MainMenu::Quit() {
    try {
        // Save only queues the write, so the order save, flush, quit matters. If either of the
        // first two throws, Application::Quit is not reached and the game keeps running with a
        // warning in the log.
        PlayerDB::Save(false, QuitLocation);
        // The queued write reaches the disk before the process ends.
        PlayerDB::Flush(QuitLocation);
        engine::Application::Quit(0);
    } catch (const std::exception& error) {
        engine::Log::Warning("The game could not quit cleanly: {}", error.what());
    }
}

} // namespace Module::Online
