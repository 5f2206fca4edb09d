/*
 * Fills the inbox from a sorted copy of the saved messages when the menu is created, and leaves
 * the record itself untouched until the clear button is pressed. The template's own row shows the
 * first message, and further rows are instantiated into the same grid. OnCollapsed takes the row
 * concerned and its new state, and hides or restores its neighbours. Clearing goes through the
 * static PlayerMessages class and then closes the menu, so the copied list is not refreshed.
 */
#include "online/inbox/MessagesMenu.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerMessages.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Awaiters.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIScrollView.h"
#include "online/inbox/MessageNode.h"
#include "online/inbox/PlayerMessages.h"
#include "ui/menus/TemplateReference.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelButton.h"

#include <algorithm>

namespace Module::Online {

namespace {

// Unread before read, then the newer arrival first.
bool ShownBefore(const ::PlayerMessageData& a, const ::PlayerMessageData& b) {
    const bool aUnread = a.readDate == 0;
    const bool bUnread = b.readDate == 0;
    if (aUnread != bUnread) {
        return aUnread;
    }
    return a.receiveDate > b.receiveDate;
}

using UI::SetShown;

} // namespace

void MessagesMenu::Deserialize(const engine::Json& data) {
    TypedMenu::Deserialize(data);
    nodeTemplate = UI::LoadTemplate(data, "messageNode");
    clearButtonPath = engine::JsonValue(data, "clearButton", clearButtonPath);
}

void MessagesMenu::FindParts() {
    const engine::SceneObject& self = GetSceneObject();
    grid = self.FindInChildren<engine::UIGrid>(true);
    messageNode = grid ? grid->GetSceneObject().FindInChildren<MessageNode>(true) : nullptr;
    clearButton = UI::FindTemplatePart<UI::UIOstrelButton>(self, clearButtonPath);
}

void MessagesMenu::OnCreated() {
    FindParts();
    // With nothing stored the menu stays open, without a row or a clear button.
    if (PlayerDB::Messages().messages.empty()) {
        SetShown(clearButton.Get(), false);
        SetShown(messageNode.Get(), false);
        return;
    }
    messages.clear();
    // The call reports success as soon as anything is stored, even if every message is hidden, so
    // the list itself has to be tested as well. Such an inbox closes again.
    if (!PlayerMessages::GetMessages(messages) || messages.empty()) {
        CloseOnceOpened().Forget();
        return;
    }
    // Unread messages received at 50 and 70 and a read one from 90 come out as 70, 50, 90. The
    // stable sort keeps stored order for equal arrivals.
    std::stable_sort(messages.begin(), messages.end(), ShownBefore);
    ShowRows();
    if (UI::UIOstrelButton* button = clearButton.Get()) {
        SetShown(button, true);
        button->AddListener(Callback<>(this, &MessagesMenu::OnClearClick));
    }
}

engine::Task<void> MessagesMenu::CloseOnceOpened() {
    // The menu system takes the menu onto its stack after this hook; the next frame it can leave it.
    co_await engine::NextFrame();
    Close(true);
}

void MessagesMenu::ShowRows() {
    if (!messageNode || !grid) {
        engine::Log::Error("{} has no row in a grid", TypeName);
        return;
    }
    // front() relies on OnCreated having returned early for an empty list.
    messageNode->Set(messages.front());
    for (std::size_t index = 1; index < messages.size() && nodeTemplate; ++index) {
        engine::SceneObject& row = engine::Instantiate(*nodeTemplate, &grid->GetTransform(), false);
        if (MessageNode* node = row.GetComponent<MessageNode>()) {
            node->Set(messages[index]);
        }
    }
    if (messages.size() > 1) {
        grid->Reposition();
    }
}

// Gathers the rows once, at the first call that finds a grid. A row added to the grid after that
// would not be hidden or restored with the others.
void MessagesMenu::CollectNodes() {
    if (nodesCollected || !grid) {
        return;
    }
    nodesCollected = true;
    const engine::Transform& rows = grid->GetTransform();
    for (int index = 0; index < rows.ChildCount(); ++index) {
        if (MessageNode* node = rows.GetChild(index)->GetSceneObject().GetComponent<MessageNode>()) {
            nodes.emplace_back(node);
        }
    }
}

void MessagesMenu::OnCollapsed(MessageNode& node, bool collapsed) {
    if (!scrollView) {
        scrollView = GetSceneObject().FindInChildren<engine::UIScrollView>(true);
    }
    if (engine::UIScrollView* view = scrollView.Get()) {
        view->ResetPosition();
    }
    CollectNodes();
    for (const engine::Ref<MessageNode>& each : nodes) {
        if (MessageNode* row = each.Get(); row && row != &node) {
            // An open body (collapsed is true) leaves its own row alone in the grid; closing it
            // brings the others back.
            row->SetActive(!collapsed);
        }
    }
    if (grid) {
        grid->Reposition();
    }
    // The offset is cleared last, after the grid has been laid out for the rows now active.
    if (engine::UIScrollView* view = scrollView.Get()) {
        view->GetTransform().SetLocalPosition(engine::Vector3{});
    }
}

void MessagesMenu::OnClearClick() {
    PlayerMessages::ClearAllMessages();
    SmoothClose({}, true);
}

} // namespace Module::Online
