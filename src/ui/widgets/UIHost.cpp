/*
 * Presents gathered messages one by one in a single panel and calls back after it is gone.
 * AddContent fills a static list that outlives any host, so callers gather keys first and then
 * call Show. Show makes or reuses the host, Display starts at the first message, and next clicks
 * step on until the list runs out. Close then drops the list, fades the panel and destroys it.
 */
#include "ui/widgets/UIHost.h"

#include "engine/core/Log.h"
#include "engine/core/ObjectSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UIPanel.h"
#include "foundation/utils/HierarchyUtil.h"
#include "ui/menus/MenuAssets.h"
#include "ui/menus/MenuSystem.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/WidgetTweenExtensions.h"

#include <algorithm>

namespace Module::UI {

namespace {

constexpr float FadeSeconds = 0.3f;

} // namespace

void UIHost::AddContent(const std::string& msg) {
    if (!content) {
        content.emplace();
    }
    if (std::find(content->begin(), content->end(), msg) == content->end()) {
        content->push_back(msg);
    }
}

// With a host already on screen, this replaces its callback and starts again at the first message.
// If the host cannot be made, the gathered list stays and the callback is neither stored nor
// called.
void UIHost::Show(const Callback<>& callback) {
    if (!current) {
        MenuSystem* system = MenuSystem::Instance();
        const engine::Prefab* hostTemplate = MenuAssets::Instance().HostPrefab.Get();
        if (!system || !hostTemplate) {
            engine::Log::Error("The host panel cannot be shown: {}",
                               system ? "the menu scene's asset table has no host template"
                                      : "there is no menu system");
            return;
        }
        current = &OstrelLib::Utils::HierarchyUtil::Create<UIHost>(*hostTemplate, system->RootTransform());
    }
    onClose = callback;
    current->Display();
}

void UIHost::OnCreate() {
    panel = GetSceneObject().GetComponent<engine::UIPanel>();
}

void UIHost::OnEnable() {
    if (!nextButton) {
        nextButton = GetSceneObject().FindInChildren<UIOstrelButton>();
    }
    if (UIOstrelButton* button = nextButton.Get()) {
        button->AddListener({this, &UIHost::OnNextClick});
    }
}

void UIHost::OnDisable() {
    if (UIOstrelButton* button = nextButton.Get()) {
        button->RemoveListener({this, &UIHost::OnNextClick});
    }
}

void UIHost::OnDestroy() {
    if (current.Get() == this) {
        current = nullptr;
    }
}

// Needs a non-empty list and ind within it; both callers check this first.
void UIHost::ShowMessage() {
    const int total = static_cast<int>(content->size());
    if (UIOstrelLabel* text = message.Get()) {
        text->SetText((*content)[ind]);
    }
    if (UIOstrelLabel* counter = count.Get()) {
        counter->SetSlashText(ind + 1, total);
    }
}

void UIHost::Display() {
    if (!content || content->empty()) {
        Close();
        return;
    }
    ind = 0;
    ShowMessage();
}

void UIHost::OnNextClick() {
    if (!content || content->empty()) {
        return;
    }
    ++ind;
    // With three messages ind runs 0, 1, 2, and the click that makes it 3 closes the host.
    if (ind >= static_cast<int>(content->size())) {
        Close();
        return;
    }
    ShowMessage();
}

// The list goes before the fade starts, so next clicks during the fade find nothing and are
// ignored. Without a host panel it stops there and onClose is not called.
void UIHost::Close() {
    content.reset();
    UIHost* host = current.Get();
    engine::UIPanel* hostPanel = host ? host->panel.Get() : nullptr;
    if (!hostPanel) {
        return;
    }
    engine::SceneObject* hostObject = &host->GetSceneObject();
    WidgetTweenExtensions::DOFade(*hostPanel, 0.0f, FadeSeconds).OnComplete([hostObject] {
        engine::Destroy(hostObject);
        if (onClose) {
            onClose.Invoke();
        }
    });
}

} // namespace Module::UI
