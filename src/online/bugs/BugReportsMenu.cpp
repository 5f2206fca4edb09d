/*
 * Lists the player's bug reports in a grid and gives an opened row the grid to itself. OnCreated
 * sorts the reports, ShowRows fills a BugReportNode for each, and a case asked for through Open is
 * then unfolded. Rows report back through OnCollapsed, which hides or restores the others.
 * CollectNodes gathers the rows only once, so it has to run after ShowRows has made them.
 */
#include "online/bugs/BugReportsMenu.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIGrid.h"
#include "online/bugs/BugReportNode.h"
#include "online/bugs/PlayerBugReports.h"
#include "ui/menus/TemplateReference.h"
#include "ui/widgets/TemplateObject.h"
#include "ui/widgets/TemplatePart.h"

#include <algorithm>

namespace Module::Online {

namespace {

// Open cases before answered ones, then the newer report first.
bool ShownBefore(const BugReportData& a, const BugReportData& b) {
    // Dates decide only within a group: an open case dated 100 comes before an answered one dated
    // 200, while of two open cases 200 comes before 100.
    if (PlayerBugReports::IsResolved(a) != PlayerBugReports::IsResolved(b)) {
        return !PlayerBugReports::IsResolved(a);
    }
    return a.userMsgDate > b.userMsgDate;
}

using UI::SetShown;

} // namespace

void BugReportsMenu::Open(std::int32_t caseId) {
    // The creation hook runs before the menu's own set-up, so the case is known when the rows are made.
    Show(0.0f, [caseId] {
        if (BugReportsMenu* menu = Instance()) {
            menu->showCaseId = caseId;
        }
    });
}

void BugReportsMenu::Deserialize(const engine::Json& data) {
    TypedMenu::Deserialize(data);
    nodeTemplate = UI::LoadTemplate(data, "bugReportNode");
    noReportsInfoPath = engine::JsonValue(data, "noReportsInfo", noReportsInfoPath);
}

void BugReportsMenu::FindParts() {
    const engine::SceneObject& self = GetSceneObject();
    grid = self.FindInChildren<engine::UIGrid>(true);
    bugReportNode = grid ? grid->GetSceneObject().FindInChildren<BugReportNode>(true) : nullptr;
    noReportsInfo = UI::FindTemplateObject(self, noReportsInfoPath);
}

void BugReportsMenu::OnCreated() {
    FindParts();
    // A copy, so sorting it leaves the saved order alone.
    std::vector<BugReportData> reports = PlayerBugReports::Reports();
    if (reports.empty()) {
        SetShown(grid ? &grid->GetSceneObject() : nullptr, false);
        SetShown(noReportsInfo.Get(), true);
        return;
    }
    SetShown(noReportsInfo.Get(), false);
    std::stable_sort(reports.begin(), reports.end(), ShownBefore);
    ShowRows(reports);
    if (showCaseId <= 0) {
        return;
    }
    // Done before the walk, because Collapse calls back into OnCollapsed, which collects too; by
    // then the work is marked done and the vector does not grow during the loop.
    CollectNodes();
    for (const engine::Ref<BugReportNode>& each : nodes) {
        if (BugReportNode* row = each.Get(); row && row->CaseId() == showCaseId) {
            // Set left the row closed, so this opens it. A case that is not listed opens nothing.
            row->Collapse();
            return;
        }
    }
}

void BugReportsMenu::ShowRows(const std::vector<BugReportData>& reports) {
    if (!bugReportNode || !grid) {
        engine::Log::Error("{} has no row in a grid", TypeName);
        return;
    }
    // The first report goes to the row already in the grid and copies of the template take the
    // rest: three reports make two copies. Without a template only the first is shown.
    bugReportNode->Set(reports.front());
    for (std::size_t index = 1; index < reports.size() && nodeTemplate; ++index) {
        engine::SceneObject& row = engine::Instantiate(*nodeTemplate, &grid->GetTransform(), false);
        if (BugReportNode* node = row.GetComponent<BugReportNode>()) {
            node->Set(reports[index]);
        }
    }
    if (reports.size() > 1) {
        grid->Reposition();
    }
}

void BugReportsMenu::CollectNodes() {
    if (nodesCollected || !grid) {
        return;
    }
    nodesCollected = true;
    const engine::Transform& rows = grid->GetTransform();
    for (int index = 0; index < rows.ChildCount(); ++index) {
        if (BugReportNode* node = rows.GetChild(index)->GetSceneObject().GetComponent<BugReportNode>()) {
            nodes.emplace_back(node);
        }
    }
}

void BugReportsMenu::OnCollapsed(BugReportNode& node, bool collapsed) {
    CollectNodes();
    for (const engine::Ref<BugReportNode>& each : nodes) {
        if (BugReportNode* row = each.Get(); row && row != &node) {
            // The flag is true when the node has just opened, so the others are hidden then and
            // come back when it closes.
            row->SetActive(!collapsed);
        }
    }
    if (grid) {
        grid->Reposition();
    }
}

} // namespace Module::Online
