/*
 * Runs the bug-report form, whose two text labels are also its storage: what the player types is
 * written into them and read back when the report is sent. A tap on a field starts a task that
 * opens the text entry, waits for it to end and puts the trimmed text into the label. Sending
 * checks the problem, the address and the time since the last send, in that order, then hands both
 * texts to PlayerBugReports under a loading cover. FindParts has to run first, because the other
 * steps reach the labels and buttons through the references it fills.
 */
#include "online/bugs/SendBugReportMenu.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerBugReports.h"
#include "engine/core/Json.h"
#include "engine/core/Utf16Text.h"
#include "engine/tasks/Awaiters.h"
#include "foundation/time/UTCTime.h"
#include "online/bugs/BugReportsMenu.h"
#include "online/bugs/PlayerBugReports.h"
#include "ui/localization/StringUtil.h"
#include "ui/localization/Strings.h"
#include "ui/localization/TrimWhiteSpace.h"
#include "ui/overlays/ConfirmationDialog.h"
#include "ui/overlays/LoadingCover.h"
#include "ui/overlays/Notify.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <regex>

namespace Module::Online {

using Localization::TrimWhiteSpace;

namespace {

// A button missing from the template is skipped, so the rest of the form still gets its listeners.
void Listen(UI::UIOstrelButton* button, SendBugReportMenu* menu, void (SendBugReportMenu::*handler)()) {
    if (button) {
        button->AddListener(Callback<>(menu, handler));
    }
}

} // namespace

bool SendBugReportMenu::IsEmailValid(const std::string& address) {
    static const std::regex pattern("^[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\\.[a-zA-Z]{2,}$");
    const std::string trimmed = TrimWhiteSpace(address);
    // The address is optional, so an empty one passes, and so does one made of blanks, which the
    // trim empties.
    return trimmed.empty() || std::regex_match(trimmed, pattern);
}

void SendBugReportMenu::OpenWithMessage(const std::string& message) {
    // The message is captured by value because the callback may run after this call has returned
    // and the caller's string is gone.
    Show(0.0f, [message] {
        SendBugReportMenu* form = Instance();
        // Binding the parts here makes msg usable without relying on OnCreated having run before;
        // doing it twice just looks them up again.
        form->FindParts();
        if (::UIOstrelLabel* label = form->msg.Get()) {
            label->SetTextRaw(message);
        }
    });
}

void SendBugReportMenu::Deserialize(const engine::Json& data) {
    TypedMenu::Deserialize(data);
    // Each path passes its present value as the fallback, so a key left out of the template keeps
    // the child name from Paths.
    paths.emailButton = engine::JsonValue(data, "emailButton", paths.emailButton);
    paths.msgButton = engine::JsonValue(data, "msgButton", paths.msgButton);
    paths.sendButton = engine::JsonValue(data, "sendButton", paths.sendButton);
    paths.reportsButton = engine::JsonValue(data, "reportsButton", paths.reportsButton);
    paths.chars = engine::JsonValue(data, "chars", paths.chars);
    paths.email = engine::JsonValue(data, "email", paths.email);
    paths.msg = engine::JsonValue(data, "msg", paths.msg);
}

void SendBugReportMenu::FindParts() {
    const engine::SceneObject& self = GetSceneObject();
    emailButton = UI::FindTemplatePart<UI::UIOstrelButton>(self, paths.emailButton);
    msgButton = UI::FindTemplatePart<UI::UIOstrelButton>(self, paths.msgButton);
    sendButton = UI::FindTemplatePart<UI::UIOstrelButton>(self, paths.sendButton);
    reportsButton = UI::FindTemplatePart<UI::UIOstrelButton>(self, paths.reportsButton);
    chars = UI::FindTemplatePart<::UIOstrelLabel>(self, paths.chars);
    email = UI::FindTemplatePart<::UIOstrelLabel>(self, paths.email);
    msg = UI::FindTemplatePart<::UIOstrelLabel>(self, paths.msg);
    for (::UIOstrelLabel* typed : {email.Get(), msg.Get()}) {
        if (typed) {
            // These two labels hold typed text, so brackets in it have to show as typed and not be
            // taken as markup.
            typed->SetSupportEncoding(false);
        }
    }
}

void SendBugReportMenu::OnCreated() {
    FindParts();
    // The labels start empty, so the counter starts at the full 500.
    ShowCharsLeft(0);
    Listen(emailButton.Get(), this, &SendBugReportMenu::OnEmailClick);
    Listen(msgButton.Get(), this, &SendBugReportMenu::OnMsgClick);
    Listen(sendButton.Get(), this, &SendBugReportMenu::OnSendClick);
    Listen(reportsButton.Get(), this, &SendBugReportMenu::OnReportsClick);
}

void SendBugReportMenu::ShowCharsLeft(std::size_t used) {
    if (::UIOstrelLabel* label = chars.Get()) {
        // Both sides are made signed before the subtraction: 510 units used give -10, where
        // unsigned arithmetic would wrap to a huge number.
        const auto left = static_cast<std::int64_t>(maxChars) - static_cast<std::int64_t>(used);
        label->SetTextFormat("MaxCharsFormat", left);
    }
}

std::string SendBugReportMenu::LabelText(const engine::Ref<::UIOstrelLabel>& label) {
    // An unbound label reads as empty text; for msg that makes OnSendClick refuse the report as
    // undescribed.
    return label ? label->Text() : std::string();
}

// The text and options are taken by value, so they live in the coroutine's own frame while it
// waits across frames.
engine::Task<std::string> SendBugReportMenu::EnterAsync(std::string text, engine::TextEntry::Options options) {
    engine::TextEntry::Open(text, options);
    while (engine::TextEntry::IsOpen()) {
        co_await engine::NextFrame();
    }
    // The text is taken before Close, so it does not depend on what the entry keeps once closed.
    std::string entered = TrimWhiteSpace(engine::TextEntry::Text());
    engine::TextEntry::Close();
    co_return entered;
}

void SendBugReportMenu::OnEmailClick() {
    WriteEmailAsync().Forget();
}

void SendBugReportMenu::OnMsgClick() {
    WriteProblemAsync().Forget();
}

engine::Task<void> SendBugReportMenu::WriteEmailAsync() {
    const std::string entered =
        co_await EnterAsync(LabelText(email), {engine::TextEntry::Layout::Email, false, maxEmailChars});
    if (::UIOstrelLabel* label = email.Get()) {
        // The address is stored even when the check below fails, so the player can correct it
        // instead of typing it again; OnSendClick checks it once more.
        label->SetTextRaw(entered);
    }
    if (!IsEmailValid(entered)) {
        UI::Notify::Error("Notify.Err.InvalidMail");
    }
}

engine::Task<void> SendBugReportMenu::WriteProblemAsync() {
    const std::string entered =
        co_await EnterAsync(LabelText(msg), {engine::TextEntry::Layout::Default, true, maxChars});
    if (::UIOstrelLabel* label = msg.Get()) {
        label->SetTextRaw(entered);
    }
    // Counted in UTF-16 units, not bytes or characters: two letters and an emoji outside the basic
    // plane make 4 and leave 496.
    ShowCharsLeft(engine::Utf16Text::Length(entered));
}

void SendBugReportMenu::OnReportsClick() {
    BugReportsMenu::Show();
}

void SendBugReportMenu::OnSendClick() {
    // A problem made of blanks alone counts as missing.
    if (TrimWhiteSpace(LabelText(msg)).empty()) {
        UI::Notify::Error("Notify.Err.DescribeBug");
        return;
    }
    if (!IsEmailValid(LabelText(email))) {
        UI::Notify::Error("Notify.Err.InvalidMail");
        return;
    }
    const std::int64_t lastSend = PlayerDB::Bugs().lastBugReportSend;
    // A stamp of 0 means no earlier send and skips the wait. With a last send at 1000, a try at
    // 1359 is refused (359 < 360) and one at 1360 goes through.
    if (lastSend != 0 && UTCTime::Time() - lastSend < SendSpacingSeconds) {
        UI::Notify::Error("Notify.Err.ServerBussy");
        return;
    }
    SendAsync().Forget();
}

engine::Task<void> SendBugReportMenu::SendAsync() {
    co_await UI::LoadingCover::ShowAsync("Cover.PleaseWait");
    // Stays -1 when the send throws, so an exception ends in the same notice as a failed send.
    std::int32_t caseId = -1;
    // Caught here so that the cover is hidden and the form closed on failure too; otherwise the
    // cover would stay over the game.
    try {
        caseId = co_await PlayerBugReports::SendReportAsync(LabelText(email), LabelText(msg), false);
    } catch (const std::exception& error) {
        engine::Log::Error("The bug report was not sent: {}", error.what());
    }
    UI::LoadingCover::Hide();
    Close(true);
    // 0 is an answer that was no number and -1 a send that failed; neither gives the player a case
    // to quote.
    if (caseId <= 0) {
        UI::Notify::Error("Notify.Err.Bug");
        co_return;
    }
    ShowCaseNumber(caseId);
}

void SendBugReportMenu::ShowCaseNumber(std::int32_t caseId) {
    Callback<> copyCase;
    // The callback has no owner and captures the number by value, since the form is already closed
    // when the button is pressed. Case 1234 is copied as "#1234".
    copyCase.Add(nullptr, [caseId] { StringUtil::Copy("#" + std::to_string(caseId)); });
    UI::ConfirmationDialog::Create("Button.BUGS", Strings::LocalizeFormat("Dialog.Msg.BugReportFormat", caseId))
        .SetPositiveButton("Button.COPY_CASE", copyCase)
        .SetCloseButton()
        .Display();
}

} // namespace Module::Online
