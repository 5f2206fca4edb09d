#pragma once

#include "data/records/PlayerMessageData.h"
#include "engine/core/Object.h"
#include "ui/menus/TypedMenu.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Prefab;
class UIGrid;
class UIScrollView;
} // namespace engine

namespace Module::UI {
class UIOstrelButton;
}

namespace Module::Online {

class MessageNode;

// The inbox: one row per message not deleted, unread first, newest first within each group, in a grid in a scroll
// view. Template data: {"type": "MessagesMenu", "messageNode" (the row's template), "clearButton" (child path)}; the
// grid's first row is the template's own row.
class MessagesMenu : public UI::TypedMenu<MessagesMenu, UI::Main> {
public:
    static constexpr const char* TypeName = "MessagesMenu";

    engine::Ref<MessageNode> messageNode;
    engine::Ref<UI::UIOstrelButton> clearButton;
    std::vector<::PlayerMessageData> messages;

    void OnCreated() override;
    void OnCollapsed(MessageNode& node, bool collapsed);
    void OnClearClick();

    void Deserialize(const engine::Json& data) override;

private:
    std::string clearButtonPath = "ClearButton";
    engine::Prefab* nodeTemplate = nullptr;
    engine::Ref<engine::UIGrid> grid;
    engine::Ref<engine::UIScrollView> scrollView;
    std::vector<engine::Ref<MessageNode>> nodes;
    bool nodesCollected = false;

    void FindParts();
    void ShowRows();
    engine::Task<void> CloseOnceOpened();
    void CollectNodes();
};

} // namespace Module::Online
