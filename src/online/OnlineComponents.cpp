#include "online/OnlineComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "online/bugs/SendBugReportMenu.h"
#include "online/inbox/MessageNode.h"
#include "online/inbox/MessagesMenu.h"

namespace Module::Online {

void RegisterOnlineComponents() {
    engine::ComponentRegistry::Register<MessagesMenu>(MessagesMenu::TypeName);
    engine::ComponentRegistry::Register<MessageNode>(MessageNode::TypeName);
    engine::ComponentRegistry::Register<SendBugReportMenu>(SendBugReportMenu::TypeName);
}

} // namespace Module::Online
