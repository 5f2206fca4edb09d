#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UIEventReceiver.h"

namespace engine {
class UILabel;
}

namespace Module::UI {

// Makes the "privacy" link of a text clickable: a click on those words asks, then opens the privacy policy. The
// game's own texts mark the link as [url=privacy]...[/url]; any other link, or a click beside it, does nothing, so
// no address a text carries is ever opened.
class ShowContentFromURL : public engine::Component, public engine::UIEventReceiver {
public:
    static constexpr const char* TypeName = "ShowContentFromURL";
    static constexpr const char* PrivacyLink = "privacy";

    void OnClick() override;

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::UILabel> label;
};

} // namespace Module::UI
