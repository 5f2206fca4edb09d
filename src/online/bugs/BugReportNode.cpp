/*
 * Fills one row from a copy of a bug report and lets its button open and close it. Set puts the
 * row in its closed state and has to run first, since Collapse does nothing until it has. Collapse
 * then switches between Open and Close and tells BugReportsMenu, which hides or restores the other
 * rows. Opening also clears the new mark, both in the row's copy and in the stored report, so a
 * later listing shows the row without the pulse.
 */
#include "online/bugs/BugReportNode.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerBugReports.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/LoopType.h"
#include "engine/ui/UITweens.h"
#include "engine/ui/UIWidget.h"
#include "online/bugs/BugReportsMenu.h"
#include "online/bugs/PlayerBugReports.h"
#include "ui/localization/StringUtil.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIOstrelSprite.h"

namespace Module::Online {

namespace {

constexpr engine::Color OpenColor{0.0f, 1.0f, 0.0f, 1.0f};
constexpr engine::Color AnsweredColor{1.0f, 0.0f, 0.0f, 1.0f};

// Texts from the player or the backend: never read as markup.
void ShowPlain(::UIOstrelLabel* label, const std::string& text, bool lookUp) {
    // A null label is skipped, so a template without that part still fills the rest of the row.
    if (!label) {
        return;
    }
    label->SetSupportEncoding(false);
    if (lookUp) {
        label->SetText(text);
    } else {
        label->SetTextRaw(text);
    }
}

void ShowTimeAgo(::UIOstrelLabel* label, std::int64_t unixSeconds) {
    if (label) {
        label->SetTextRaw(StringUtil::ToTimeAgo(unixSeconds));
    }
}

using UI::SetShown;

engine::Tween& Pulse(engine::UIWidget& widget, float from) {
    // Starts at the given alpha and runs to the one the widget has at the call. Seven yoyo passes,
    // an odd count, end where the first one ended; an even count would leave the widget at the dim
    // value. At 0.25 s a pass, the pulse lasts 1.75 s after its 0.5 s delay.
    return engine::UITweens::Alpha(widget, from, BugReportNode::PulseSeconds)
        .From()
        .SetLoops(BugReportNode::PulseLoops, engine::LoopType::Yoyo)
        .SetDelay(BugReportNode::PulseDelay);
}

engine::UIWidget* ButtonSprite(UI::UIOstrelButton* button) {
    return button ? button->GetSceneObject().GetComponent<engine::UIWidget>() : nullptr;
}

} // namespace

void BugReportNode::Deserialize(const engine::Json& json) {
    // The present value is passed as the fallback, so a path absent from the template data keeps
    // its default from Paths.
    paths.caseNo = engine::JsonValue(json, "caseNo", paths.caseNo);
    paths.userMsg = engine::JsonValue(json, "userMsg", paths.userMsg);
    paths.devMsg = engine::JsonValue(json, "devMsg", paths.devMsg);
    paths.sendDate = engine::JsonValue(json, "sendDate", paths.sendDate);
    paths.resolvedDate = engine::JsonValue(json, "resolvedDate", paths.resolvedDate);
    paths.icon = engine::JsonValue(json, "icon", paths.icon);
    paths.collapseButton = engine::JsonValue(json, "collapseButton", paths.collapseButton);
    paths.details = engine::JsonValue(json, "details", paths.details);
    paths.devResponse = engine::JsonValue(json, "devResponse", paths.devResponse);
}

void BugReportNode::FindParts() {
    const engine::SceneObject& self = GetSceneObject();
    caseNo = UI::FindTemplatePart<::UIOstrelLabel>(self, paths.caseNo);
    userMsg = UI::FindTemplatePart<::UIOstrelLabel>(self, paths.userMsg);
    devMsg = UI::FindTemplatePart<::UIOstrelLabel>(self, paths.devMsg);
    sendDate = UI::FindTemplatePart<::UIOstrelLabel>(self, paths.sendDate);
    resolvedDate = UI::FindTemplatePart<::UIOstrelLabel>(self, paths.resolvedDate);
    icon = UI::FindTemplatePart<::UIOstrelSprite>(self, paths.icon);
    collapseButton = UI::FindTemplatePart<UI::UIOstrelButton>(self, paths.collapseButton);
    details = UI::FindTemplatePart<engine::UIWidget>(self, paths.details);
    devResponse = UI::FindTemplatePart<engine::UIWidget>(self, paths.devResponse);
}

void BugReportNode::Set(const BugReportData& shown) {
    FindParts();
    data = shown;
    hasData = true;
    TurnArrow(0.0f);
    if (caseNo) {
        caseNo->SetTextFormat("Bugs.CaseFormat", data.id);
    }
    FillTexts();
    if (engine::UIWidget* opened = details.Get()) {
        opened->SetAlpha(0.0f);
        SetShown(opened, false);
    }
    if (icon) {
        icon->SetColor(PlayerBugReports::IsResolved(data) ? AnsweredColor : OpenColor);
    }
    if (UI::UIOstrelButton* button = collapseButton.Get()) {
        // Removing before adding keeps a single registration when Set runs again on the same row;
        // with two, one press would open and close it.
        button->RemoveListener(Callback<>(this, &BugReportNode::Collapse));
        button->AddListener(Callback<>(this, &BugReportNode::Collapse));
    }
    collapsed = false;
    // An answered case that has been seen rests at 0.6, an open one at 1. A new one gets full
    // alpha and a pulsing button in either state.
    if (!data.isNew) {
        SetRowAlpha(ClosedAlpha());
        return;
    }
    SetRowAlpha(1.0f);
    if (engine::UIWidget* sprite = ButtonSprite(collapseButton.Get())) {
        buttonPulse = Pulse(*sprite, ButtonPulseFrom);
    }
}

void BugReportNode::FillTexts() {
    ShowPlain(userMsg.Get(), data.problem, false);
    ShowTimeAgo(sendDate.Get(), data.userMsgDate);
}

void BugReportNode::Collapse() {
    if (!hasData) {
        return;
    }
    // The flag is false after Set, so the first press gives opening = true and the next one false.
    // The menu is told the same value.
    const bool opening = !collapsed;
    if (opening) {
        Open();
    } else {
        Close();
    }
    if (BugReportsMenu* menu = BugReportsMenu::Instance()) {
        menu->OnCollapsed(*this, opening);
    }
    collapsed = opening;
}

void BugReportNode::Open() {
    TurnArrow(OpenArrowDegrees);
    if (engine::Tween* pulse = buttonPulse.Get()) {
        pulse->Rewind();
    }
    SetRowAlpha(1.0f);
    // Filled again because the time-ago text is worked out at the moment of the call and goes
    // stale while the row stays on screen.
    FillTexts();
    const bool answered = PlayerBugReports::IsResolved(data);
    SetShown(devResponse.Get(), answered);
    if (answered) {
        ShowTimeAgo(resolvedDate.Get(), data.devMsgDate);
        ShowPlain(devMsg.Get(), data.devMsg, true);
        // Reads isNew, so it has to come before MarkSeen, which clears it; the other way round the
        // answer would never pulse.
        if (engine::UIWidget* answer = devResponse.Get(); answer && data.isNew) {
            Pulse(*answer, AnswerPulseFrom);
        }
    }
    MarkSeen();
    if (engine::UIWidget* opened = details.Get()) {
        SetShown(opened, true);
        // Fades up from the alpha of 0 that Set or Close left.
        engine::UITweens::Alpha(*opened, 1.0f, DetailsFadeSeconds);
    }
}

void BugReportNode::Close() {
    TurnArrow(0.0f);
    if (engine::UIWidget* opened = details.Get()) {
        opened->SetAlpha(0.0f);
        SetShown(opened, false);
    }
    SetRowAlpha(ClosedAlpha());
}

void BugReportNode::MarkSeen() {
    data.isNew = false;
    // The row holds a copy, so the stored report has to be changed as well. The search stops at
    // the first report with this id.
    for (BugReportData& stored : PlayerDB::Bugs().reports) {
        if (stored.id == data.id) {
            stored.isNew = false;
            return;
        }
    }
}

void BugReportNode::TurnArrow(float degrees) {
    UI::UIOstrelButton* button = collapseButton.Get();
    // The arrow is taken to be the button's first child; a button without children is left as it
    // is.
    if (button && button->GetTransform().ChildCount() > 0) {
        button->GetTransform().GetChild(0)->SetLocalEulerAngles(engine::Vector3{0.0f, 0.0f, degrees});
    }
}

void BugReportNode::SetRowAlpha(float alpha) {
    if (engine::UIWidget* row = GetSceneObject().GetComponent<engine::UIWidget>()) {
        row->SetAlpha(alpha);
    }
}

float BugReportNode::ClosedAlpha() const {
    return PlayerBugReports::IsResolved(data) ? AnsweredAlpha : 1.0f;
}

void BugReportNode::SetActive(bool active) {
    GetSceneObject().SetActive(active);
}

} // namespace Module::Online
