/*
 * Shows one inbox message as a row with a read and an unread look and a body that can be opened.
 * Set has to come first: it binds the parts and copies the message, and clicks are ignored until
 * then. A click marks the message as read in the row's copy and in the saved record, then opens
 * the bug report it belongs to or toggles the body. The collapsed flag runs against its name: true
 * means the body is open.
 */
#include "online/inbox/MessageNode.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerMessages.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UITweens.h"
#include "engine/ui/UIWidget.h"
#include "online/bugs/BugReportsMenu.h"
#include "online/inbox/MessagesMenu.h"
#include "online/inbox/PlayerMessageData.h"
#include "ui/localization/StringUtil.h"
#include "ui/widgets/TemplateObject.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"

namespace Module::Online {

namespace {

constexpr float UnreadButtonAlpha = 0.6f;
constexpr float ReadButtonAlpha = 0.5f;
constexpr float BodyFadeSeconds = 0.2f;

using UI::SetShown;

// A server's text shown through the localization lookup, brackets and all.
void ShowLiterally(::UIOstrelLabel* label, const std::string& text) {
    if (label) {
        label->SetSupportEncoding(false);
        label->SetText(text);
    }
}

engine::UIWidget* ButtonSprite(UI::UIOstrelButton* button) {
    return button ? button->GetSceneObject().GetComponent<engine::UIWidget>() : nullptr;
}

} // namespace

void MessageNode::Deserialize(const engine::Json& data) {
    // The fallbacks are fixed names, so reading a template again without a key puts the default
    // back.
    paths.read = engine::JsonValue(data, "read", std::string("Read"));
    paths.unread = engine::JsonValue(data, "unread", std::string("Unread"));
    paths.collapse = engine::JsonValue(data, "collapse", std::string("Body"));
    paths.readMsg = engine::JsonValue(data, "readMsg", std::string("Read/Title"));
    paths.unreadMsg = engine::JsonValue(data, "unreadMsg", std::string("Unread/Title"));
    paths.date = engine::JsonValue(data, "date", std::string("Date"));
    paths.msg = engine::JsonValue(data, "msg", std::string("Body/Text"));
    paths.readButton = engine::JsonValue(data, "readButton", std::string("ReadButton"));
}

void MessageNode::FindParts() {
    const engine::SceneObject& self = GetSceneObject();
    read = UI::FindTemplateObject(self, paths.read);
    unread = UI::FindTemplateObject(self, paths.unread);
    collapse = UI::FindTemplateObject(self, paths.collapse);
    readMsg = UI::FindTemplatePart<::UIOstrelLabel>(self, paths.readMsg);
    unreadMsg = UI::FindTemplatePart<::UIOstrelLabel>(self, paths.unreadMsg);
    date = UI::FindTemplatePart<::UIOstrelLabel>(self, paths.date);
    msg = UI::FindTemplatePart<::UIOstrelLabel>(self, paths.msg);
    readButton = UI::FindTemplatePart<UI::UIOstrelButton>(self, paths.readButton);
}

void MessageNode::Set(const ::PlayerMessageData& shown) {
    FindParts();
    // A copy, so a change to it reaches the saved record only where MarkRead writes it back.
    message = shown;
    hasMessage = true;
    // Both titles are filled now, because SetUIRead merely swaps which of them is visible.
    ShowLiterally(readMsg.Get(), message.summary);
    ShowLiterally(unreadMsg.Get(), message.summary);
    SetShown(collapse.Get(), false);
    collapsed = false;
    if (::UIOstrelLabel* time = date.Get()) {
        time->SetTextRaw(StringUtil::ToTimeAgo(message.receiveDate));
    }
    if (UI::UIOstrelButton* button = readButton.Get()) {
        // Removed first so that a second Set does not leave two listeners, which would open and
        // close the body in one click.
        button->RemoveListener(Callback<>(this, &MessageNode::OnReadClick));
        button->AddListener(Callback<>(this, &MessageNode::OnReadClick));
    }
    SetCaption("Button.DETAILS");
    // A read date of 0 marks an unread message.
    if (message.readDate != 0) {
        SetUIRead();
        return;
    }
    if (engine::UIWidget* sprite = ButtonSprite(readButton.Get())) {
        // The button takes the unread title's colour at 0.6 opacity, or white when the template
        // has no such title.
        engine::Color tint = unreadMsg ? unreadMsg->GetColor() : engine::Color::White();
        tint.a = UnreadButtonAlpha;
        sprite->SetColor(tint);
    }
    // Both are set, since the row may have shown a read message before.
    SetShown(unread.Get(), true);
    SetShown(read.Get(), false);
}

void MessageNode::SetUIRead() {
    if (engine::UIWidget* sprite = ButtonSprite(readButton.Get())) {
        sprite->SetColor(engine::Color{1.0f, 1.0f, 1.0f, ReadButtonAlpha});
    }
    SetShown(unread.Get(), false);
    SetShown(read.Get(), true);
}

void MessageNode::MarkRead() {
    PlayerMessageData::Read(message);
    for (::PlayerMessageData& stored : PlayerDB::Messages().messages) {
        // The row holds a copy, so the stored message is found by type and dataId together; the
        // same dataId under another type is a different message. If it is no longer in the list,
        // just the copy changes.
        if (stored.type == message.type && stored.dataId == message.dataId) {
            stored.readDate = message.readDate;
            return;
        }
    }
}

void MessageNode::OnReadClick() {
    if (!hasMessage) {
        return;
    }
    // Done before the branch, so both kinds of message are recorded as read.
    MarkRead();
    if (message.type == PlayerMessageData::BugReportAnswer) {
        SetUIRead();
        // For an answer, dataId names the report to open, and the row's own body stays closed.
        BugReportsMenu::Open(message.dataId);
        return;
    }
    collapsed = !collapsed;
    Collapse();
}

void MessageNode::Collapse() {
    // With no body there is nothing to open, so the caption and the menu are left alone.
    if (message.msg.empty()) {
        return;
    }
    SetShown(collapse.Get(), collapsed);
    if (collapsed) {
        // The body text is set on opening, not in Set.
        ShowLiterally(msg.Get(), message.msg);
    }
    SetCaption(collapsed ? "Button.CLOSE" : "Button.DETAILS");
    if (MessagesMenu* menu = MessagesMenu::Instance()) {
        // Told after the body and caption have changed, so the menu finds the row in its new
        // state.
        menu->OnCollapsed(*this, collapsed);
    }
    // Closing ends here; the read look and the fade belong to opening.
    if (!collapsed) {
        return;
    }
    SetUIRead();
    if (engine::UIWidget* body = collapse ? collapse->GetComponent<engine::UIWidget>() : nullptr) {
        // Starts from transparent each time. Without this, a body opened before would already be
        // at full alpha and the fade to 1 would not show.
        body->SetAlpha(0.0f);
        engine::UITweens::Alpha(*body, 1.0f, BodyFadeSeconds);
    }
}

void MessageNode::SetActive(bool active) {
    GetSceneObject().SetActive(active);
}

void MessageNode::SetCaption(const std::string& key) {
    UI::UIOstrelButton* button = readButton.Get();
    ::UIOstrelLabel* caption = button ? button->label.Get() : nullptr;
    // The button's own label is preferred; the search through its children serves a button that
    // has none set.
    if (!caption && button) {
        caption = button->GetSceneObject().FindInChildren<::UIOstrelLabel>(true);
    }
    if (caption) {
        // SetText and not SetTextRaw, because the caption is a key that has to go through the
        // localization lookup.
        caption->SetText(key);
    }
}

} // namespace Module::Online
