#pragma once

#include "data/records/BugReportData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenRef.h"

#include <cstdint>
#include <string>

namespace engine {
class SceneObject;
class UIWidget;
} // namespace engine

class UIOstrelLabel;
class UIOstrelSprite;

namespace Module::UI {
class UIOstrelButton;
}

namespace Module::Online {

// One row of the bug-report list: the case, the player's text, the dates, an icon green while open and red once
// answered, and details that open with the answer. Template data: {"type": "BugReportNode", "caseNo", "userMsg",
// "devMsg", "sendDate", "resolvedDate", "icon", "collapseButton", "details", "devResponse"} (child paths).
class BugReportNode : public engine::Component {
public:
    static constexpr const char* TypeName = "BugReportNode";
    static constexpr float AnsweredAlpha = 0.6f;
    static constexpr float PulseSeconds = 0.25f;
    static constexpr int PulseLoops = 7;
    static constexpr float PulseDelay = 0.5f;
    static constexpr float ButtonPulseFrom = 0.4f;
    static constexpr float AnswerPulseFrom = 0.5f;
    static constexpr float DetailsFadeSeconds = 0.25f;
    static constexpr float OpenArrowDegrees = 90.0f;

    engine::Ref<::UIOstrelLabel> caseNo;
    engine::Ref<::UIOstrelLabel> userMsg;
    engine::Ref<::UIOstrelLabel> devMsg;
    engine::Ref<::UIOstrelLabel> sendDate;
    engine::Ref<::UIOstrelLabel> resolvedDate;
    engine::Ref<::UIOstrelSprite> icon;
    engine::Ref<UI::UIOstrelButton> collapseButton;
    engine::Ref<engine::UIWidget> details;
    engine::Ref<engine::UIWidget> devResponse;
    BugReportData data;
    bool hasData = false;
    // True while the row is open.
    bool collapsed = false;

    std::int32_t CaseId() const { return hasData ? data.id : 0; }
    void Set(const BugReportData& shown);
    // The collapse button's handler: opens a closed row, closes an open one.
    void Collapse();
    void SetActive(bool active);

    void Deserialize(const engine::Json& json) override;

private:
    struct Paths {
        std::string caseNo = "CaseNo", userMsg = "UserMsg", devMsg = "Details/DevResponse/DevMsg",
                    sendDate = "SendDate", resolvedDate = "Details/DevResponse/ResolvedDate", icon = "Icon",
                    collapseButton = "CollapseButton", details = "Details", devResponse = "Details/DevResponse";
    } paths;
    engine::TweenRef buttonPulse;

    void FindParts();
    void Open();
    void Close();
    void FillTexts();
    void TurnArrow(float degrees);
    void SetRowAlpha(float alpha);
    float ClosedAlpha() const;
    // The stored report this row shows, seen.
    void MarkSeen();
};

} // namespace Module::Online
