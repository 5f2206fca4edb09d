#include "online/OnlineComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "online/analytics/FB.h"
#include "online/boot/Intro.h"
#include "online/bugs/BugReportNode.h"
#include "online/bugs/BugReportsMenu.h"
#include "online/bugs/SendBugReportMenu.h"
#include "online/inbox/MessageNode.h"
#include "online/inbox/MessagesMenu.h"
#include "online/menus/MailBadge.h"
#include "online/menus/MainMenu.h"
#include "online/menus/NotificatonsMenu.h"
#include "online/menus/ProfileSyncMenu.h"
#include "online/menus/RateUsDetailsMenu.h"
#include "online/menus/RateUsMenu.h"
#include "online/profile/UsernameInputField.h"

namespace Module::Online {

void RegisterOnlineComponents() {
    engine::ComponentRegistry::Register<FB>(FB::TypeName);
    engine::ComponentRegistry::Register<MessagesMenu>(MessagesMenu::TypeName);
    engine::ComponentRegistry::Register<MessageNode>(MessageNode::TypeName);
    engine::ComponentRegistry::Register<SendBugReportMenu>(SendBugReportMenu::TypeName);
    engine::ComponentRegistry::Register<BugReportsMenu>(BugReportsMenu::TypeName);
    engine::ComponentRegistry::Register<BugReportNode>(BugReportNode::TypeName);
    engine::ComponentRegistry::Register<MainMenu>(MainMenu::TypeName);
    engine::ComponentRegistry::Register<MailBadge>(MailBadge::TypeName);
    engine::ComponentRegistry::Register<NotificatonsMenu>(NotificatonsMenu::TypeName);
    engine::ComponentRegistry::Register<RateUsMenu>(RateUsMenu::TypeName);
    engine::ComponentRegistry::Register<RateUsDetailsMenu>(RateUsDetailsMenu::TypeName);
    engine::ComponentRegistry::Register<ProfileSyncMenu>(ProfileSyncMenu::TypeName);
    engine::ComponentRegistry::Register<Intro>(Intro::TypeName);
    engine::ComponentRegistry::Register<UsernameInputField>(UsernameInputField::TypeName);
}

} // namespace Module::Online
