/*
 * Enters the online component types in the engine's component registry, each under its own
 * TypeName, so that they can be created by name from template data. The registrations do not
 * depend on one another within this function, so their order carries no meaning here. The includes
 * above are needed because each Register call instantiates a template on the complete class.
 */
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
#include "online/profile/AvatarNode.h"
#include "online/profile/CountrySelector.h"
#include "online/profile/CreateProfileMenu.h"
#include "online/profile/ProfileMenu.h"
#include "online/profile/RacerCard.h"
#include "online/profile/UICountryPicker.h"
#include "online/profile/UICountryRow.h"
#include "online/profile/UsernameInputField.h"
#include "online/support/UILanguagePopup.h"
#include "online/support/UILanguageRow.h"

namespace Module::Online {

void RegisterOnlineComponents() {
    // The key is the value of TypeName, not the C++ identifier, so renaming a class alone leaves
    // its templates working, while changing TypeName breaks the data that still uses the old name.
    // The class in the angle brackets and the owner of TypeName must be the same, or one class
    // would be registered under another's name. Only the type is handed over here: the shared
    // facade instance is claimed later, in FB::OnCreate.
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
    engine::ComponentRegistry::Register<RacerCard>(RacerCard::TypeName);
    engine::ComponentRegistry::Register<CountrySelector>(CountrySelector::TypeName);
    engine::ComponentRegistry::Register<CreateProfileMenu>(CreateProfileMenu::TypeName);
    engine::ComponentRegistry::Register<ProfileMenu>(ProfileMenu::TypeName);
    engine::ComponentRegistry::Register<AvatarNode>(AvatarNode::TypeName);
    engine::ComponentRegistry::Register<UILanguagePopup>(UILanguagePopup::TypeName);
    engine::ComponentRegistry::Register<UILanguageRow>(UILanguageRow::TypeName);
    engine::ComponentRegistry::Register<UICountryPicker>(UICountryPicker::TypeName);
    engine::ComponentRegistry::Register<UICountryRow>(UICountryRow::TypeName);
}

} // namespace Module::Online
