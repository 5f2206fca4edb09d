/*
 * Opens a long text page, fills it from the online services and decides where the back key leads.
 * ShowContent closes an open consent screen, then hands Show a callback that stores the title,
 * type and length on the new page. OnCreated and Fill read those values, so the callback must have
 * run before them. The static fromAdConsent links the steps: ShowContent sets it, OnBackPressed
 * reads it and OnDestroy clears it.
 */
#include "ui/overlays/PopupContentMenu.h"

#include "engine/core/Json.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Culture.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UIScrollView.h"
#include "ui/menus/MenuTemplate.h"
#include "ui/widgets/Links.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"

namespace Module::UI {

namespace {

engine::SceneObject* ChildObject(const engine::SceneObject& owner, const std::string& path) {
    engine::Transform* child = path.empty() ? nullptr : owner.GetTransform().Find(path);
    return child ? &child->GetSceneObject() : nullptr;
}

void ScrollToTop(engine::UIScrollView& view) {
    if (engine::UIProgressBar* bar = view.verticalScrollBar.Get()) {
        bar->SetValue(0.0f);
    }
}

} // namespace

void PopupContentMenu::Deserialize(const engine::Json& data) {
    TypedMenu::Deserialize(data);
    tabsPath = engine::JsonValue(data, "tabs", tabsPath);
    cookieBarPath = engine::JsonValue(data, "cookieBar", cookieBarPath);
    termsTabPath = engine::JsonValue(data, "termsTab", termsTabPath);
    titlePath = engine::JsonValue(data, "title", titlePath);
    contentPath = engine::JsonValue(data, "content", contentPath);
}

void PopupContentMenu::ShowContent(ContentType type, const std::string& title, bool isLong) {
    const MenuTemplate consent(ConsentScreenTemplate);
    Menu* consentScreen = consent.Instance();
    // Taken before the screen is closed, and set on each call, so a page opened without the
    // consent screen gets false.
    fromAdConsent = consentScreen != nullptr;
    if (consentScreen) {
        consentScreen->CloseSelf(false);
    }
    Show(0.0f, [type, title, isLong] {
        PopupContentMenu* page = Instance();
        // The title label is needed here already, before OnCreated makes its own FindParts call.
        page->FindParts();
        if (UIOstrelLabel* label = page->title.Get()) {
            label->SetTextRaw(engine::Culture::Current().ToUpper(title));
        }
        page->type = type;
        page->isLongContent = isLong;
    });
}

void PopupContentMenu::FindParts() {
    const engine::SceneObject& self = GetSceneObject();
    // Each part is looked up only while its reference is empty, so the second call from OnCreated
    // keeps what the first one found.
    if (!tabs) {
        tabs = ChildObject(self, tabsPath);
    }
    if (!cookieBar) {
        cookieBar = ChildObject(self, cookieBarPath);
    }
    if (!termsTab) {
        termsTab = FindTemplatePart<UIOstrelButton>(self, termsTabPath);
    }
    if (!title) {
        title = FindTemplatePart<UIOstrelLabel>(self, titlePath);
    }
    if (!content) {
        content = FindTemplatePart<UIOstrelLabel>(self, contentPath);
    }
}

engine::UIScrollView* PopupContentMenu::ScrollView() const {
    UIOstrelLabel* label = content.Get();
    return label ? label->GetSceneObject().FindInParents<engine::UIScrollView>(true) : nullptr;
}

void PopupContentMenu::OpenTerms() {
    Links::OpenURL(Links::TermsUrl());
}

void PopupContentMenu::OnCreated() {
    FindParts();
    if (engine::UIScrollView* view = ScrollView()) {
        ScrollToTop(*view);
    }
    // The terms button is wired and its row shown for the privacy page alone; the cookie bar is
    // hidden for every type.
    if (type == ContentType::Privacy) {
        if (UIOstrelButton* tab = termsTab.Get()) {
            tab->AddListener(&PopupContentMenu::OpenTerms);
        }
    }
    if (engine::SceneObject* row = tabs.Get()) {
        row->SetActive(type == ContentType::Privacy);
    }
    if (engine::SceneObject* bar = cookieBar.Get()) {
        bar->SetActive(false);
    }
    Fill();
}

void PopupContentMenu::Fill() {
    UIOstrelLabel* label = content.Get();
    if (label) {
        // Cleared first, so a failed or empty download leaves a blank page and not the text the
        // label held before.
        label->Clear();
        std::string text;
        if (UiOnlineServices::Current().GetContent(type, text) && !text.empty()) {
            // The change log comes from the network: its brackets are text, never markup or links.
            label->SetSupportEncoding(type != ContentType::Changes);
            label->SetTextRaw(text);
        }
    }
    engine::UIScrollView* view = ScrollView();
    if (!view) {
        return;
    }
    // Moved to the top after the text is in and before a short page's view is disabled below,
    // because the reader could not scroll it back afterwards.
    ScrollToTop(*view);
    view->ResetPosition();
    if (!isLongContent) {
        if (engine::UIPanel* clip = view->Panel()) {
            clip->widgetsAreStatic = true;
        }
        view->SetEnabled(false);
        if (engine::UIProgressBar* bar = view->verticalScrollBar.Get()) {
            bar->GetSceneObject().SetActive(false);
        }
    }
}

void PopupContentMenu::OnBackPressed() {
    if (!fromAdConsent) {
        TypedMenu::OnBackPressed();
        return;
    }
    // The consent screen returns only by this road. The action captures nothing, so it depends
    // neither on the page nor on the flag that OnDestroy clears.
    SmoothClose(
        [] {
            const MenuTemplate consent(ConsentScreenTemplate);
            consent.Create(0.0f);
        },
        false);
}

void PopupContentMenu::OnDestroy() {
    // The flag is static and would outlive the page, so it is cleared here.
    fromAdConsent = false;
    if (UIOstrelButton* tab = termsTab.Get()) {
        tab->RemoveListener(&PopupContentMenu::OpenTerms);
    }
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    // The menu background goes with the page only in the scene with build index 0; in other scenes
    // it stays.
    if (scene && scene->BuildIndex() == 0) {
        if (MenuSystem* system = MenuSystem::Instance()) {
            system->DestroyBg();
        }
    }
    Menu::OnDestroy();
}

} // namespace Module::UI
