/*
 * Shows the unread count on the inbox button and hides the badge's children when there is nothing
 * to show. The count is taken afresh from PlayerMessages at each enable and each message event, so
 * no number is kept here that could go stale.
 */
#include "online/menus/MailBadge.h"

#include "data/PlayerDB.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "online/inbox/PlayerMessages.h"
#include "ui/widgets/UIOstrelLabel.h"

namespace Module::Online {

std::string MailBadge::CountText(int count) {
    if (count <= 0) {
        return {};
    }
    if (count > MaxShown) {
        return std::to_string(MaxShown) + "+";
    }
    return std::to_string(count);
}

void MailBadge::OnCreate() {
    // Bound to creation and destruction, not to enabling, so messages arriving in between are not
    // missed. OnDestroy must remove the same callback, or the event would call a dead component.
    PlayerDB::OnMessageReceived += Callback<>(this, &MailBadge::CheckNotification);
}

void MailBadge::OnEnable() {
    CheckNotification();
}

void MailBadge::OnDestroy() {
    PlayerDB::OnMessageReceived -= Callback<>(this, &MailBadge::CheckNotification);
}

void MailBadge::CheckNotification() {
    const std::string text = CountText(PlayerMessages::GetUnreadMessagesNum());
    if (::UIOstrelLabel* label = GetSceneObject().FindInChildren<::UIOstrelLabel>(true)) {
        label->SetTextRaw(text);
    }
    // Empty text is what CountText returns for zero, so it doubles as the sign to hide.
    SetShown(!text.empty());
}

void MailBadge::SetShown(bool shown) {
    // The badge's parts come and go; the component stays to hear the next message.
    const engine::Transform& self = GetTransform();
    for (int index = 0; index < self.ChildCount(); ++index) {
        self.GetChild(index)->GetSceneObject().SetActive(shown);
    }
}

} // namespace Module::Online
