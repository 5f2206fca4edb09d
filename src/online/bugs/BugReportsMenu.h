#pragma once

#include "data/records/BugReportData.h"
#include "engine/core/Object.h"
#include "ui/menus/TypedMenu.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Prefab;
class SceneObject;
class UIGrid;
} // namespace engine

namespace Module::Online {

class BugReportNode;

// The player's bug reports, open cases first, newer first within each group, or a note when there are none.
// Template data: {"type": "BugReportsMenu", "bugReportNode" (the row's template), "noReportsInfo" (child path)};
// the grid's first row is the template's own row.
class BugReportsMenu : public UI::TypedMenu<BugReportsMenu, UI::Main> {
public:
    static constexpr const char* TypeName = "BugReportsMenu";

    engine::Ref<BugReportNode> bugReportNode;
    engine::Ref<engine::SceneObject> noReportsInfo;
    // The case whose row opens at once; 0 for none.
    std::int32_t showCaseId = 0;

    // Opens the list with that case's row open.
    static void Open(std::int32_t caseId);
    void OnCreated() override;
    void OnCollapsed(BugReportNode& node, bool collapsed);

    void Deserialize(const engine::Json& data) override;

private:
    std::string noReportsInfoPath = "NoReportsInfo";
    engine::Prefab* nodeTemplate = nullptr;
    engine::Ref<engine::UIGrid> grid;
    std::vector<engine::Ref<BugReportNode>> nodes;
    bool nodesCollected = false;

    void FindParts();
    void ShowRows(const std::vector<BugReportData>& reports);
    void CollectNodes();
};

} // namespace Module::Online
