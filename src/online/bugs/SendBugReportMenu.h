#pragma once

#include "engine/core/Object.h"
#include "engine/device/TextEntry.h"
#include "engine/tasks/Task.h"
#include "ui/menus/TypedMenu.h"

#include <cstdint>
#include <string>

class UIOstrelLabel;

namespace Module::UI {
class UIOstrelButton;
}

namespace Module::Online {

// The bug-report form: an optional e-mail address and the problem, typed through the platform's text entry, sent
// with the save file. Template data: {"type": "SendBugReportMenu", "emailButton", "msgButton", "sendButton",
// "reportsButton", "chars", "email", "msg"} (child paths). The labels' starting texts are the values, so they start
// empty.
class SendBugReportMenu : public UI::TypedMenu<SendBugReportMenu, UI::Main> {
public:
    static constexpr const char* TypeName = "SendBugReportMenu";
    static constexpr std::size_t maxChars = 500;
    static constexpr std::size_t maxEmailChars = 150;
    static constexpr std::int64_t SendSpacingSeconds = 360;

    engine::Ref<UI::UIOstrelButton> emailButton;
    engine::Ref<UI::UIOstrelButton> msgButton;
    engine::Ref<UI::UIOstrelButton> sendButton;
    engine::Ref<UI::UIOstrelButton> reportsButton;
    engine::Ref<::UIOstrelLabel> chars;
    engine::Ref<::UIOstrelLabel> email;
    engine::Ref<::UIOstrelLabel> msg;

    // Empty, or a plausible address once trimmed.
    static bool IsEmailValid(const std::string& address);
    // Opens the form with the problem text already written (the counter is left as it is).
    static void OpenWithMessage(const std::string& message);

    void OnEmailClick();
    void OnMsgClick();
    void OnSendClick();
    void OnReportsClick();
    engine::Task<void> WriteEmailAsync();
    engine::Task<void> WriteProblemAsync();
    engine::Task<void> SendAsync();

    void OnCreated() override;
    void Deserialize(const engine::Json& data) override;

private:
    struct Paths {
        std::string emailButton = "EmailButton", msgButton = "MsgButton", sendButton = "SendButton",
                    reportsButton = "ReportsButton", chars = "Chars", email = "EmailButton/Text",
                    msg = "MsgButton/Text";
    } paths;

    void FindParts();
    void ShowCharsLeft(std::size_t used);
    // Opens the text entry on the label's text and waits, a frame at a time, until it ends; the trimmed text.
    static engine::Task<std::string> EnterAsync(std::string text, engine::TextEntry::Options options);
    static std::string LabelText(const engine::Ref<::UIOstrelLabel>& label);
    static void ShowCaseNumber(std::int32_t caseId);
};

} // namespace Module::Online
