#pragma once

#include "engine/core/Object.h"
#include "ui/menus/TypedMenu.h"
#include "ui/services/OnlineServices.h"

#include <string>

class UIOstrelLabel;

namespace engine {
class SceneObject;
class UIScrollView;
} // namespace engine

namespace Module::UI {

class UIOstrelButton;

// A long text page of one content type (licences, change log, support and privacy pages) in a scroll view with a
// title. Opened over the advertising-consent screen, it closes that screen while it is shown and brings it back when
// the back key leaves the page. The downloaded change log is shown literally: markup in it is never read, so it
// neither styles the page nor carries a link.
//
// Template data: {"type": "PopupContentMenu", the menu's flags, and the child paths "tabs", "cookieBar",
// "termsTab", "title", "content"}; the content label lies inside the page's scroll view.
class PopupContentMenu : public TypedMenu<PopupContentMenu, Main> {
public:
    static constexpr const char* TypeName = "PopupContentMenu";
    // The advertising-consent screen's template in the menu table.
    static constexpr const char* ConsentScreenTemplate = "menu_AdsConsentScreen";

    // The page was opened while the advertising-consent screen was open.
    static inline bool fromAdConsent = false;

    engine::Ref<engine::SceneObject> tabs;
    engine::Ref<engine::SceneObject> cookieBar;
    engine::Ref<UIOstrelButton> termsTab;
    engine::Ref<UIOstrelLabel> title;
    engine::Ref<UIOstrelLabel> content;
    ContentType type = ContentType::Privacy;
    bool isLongContent = true;

    // Opens the page; title is a display text (the pressed button's label), shown in upper case. An open page only
    // shows again, keeping its content.
    static void ShowContent(ContentType type, const std::string& title, bool isLong = true);

    engine::UIScrollView* ScrollView() const;

    void OnBackPressed() override;
    void OnCreated() override;
    void Deserialize(const engine::Json& data) override;

protected:
    void OnDestroy() override;

private:
    void FindParts();
    void Fill();
    static void OpenTerms();

    std::string tabsPath = "Tabs";
    std::string cookieBarPath = "CookieBar";
    std::string termsTabPath = "Tabs/Terms";
    std::string titlePath = "Title";
    std::string contentPath = "Scroll/Content";
};

} // namespace Module::UI
