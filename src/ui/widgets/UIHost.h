#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "foundation/Callback.h"

#include <optional>
#include <string>
#include <vector>

class UIOstrelLabel;

namespace engine {
class UIPanel;
}

namespace Module::UI {

class UIOstrelButton;

// A panel that presents a list of localized messages one at a time, with a next button and a position counter.
// One host is on screen at a time, made on demand under the UI root from the menu scene's host template.
class UIHost : public engine::Component {
public:
    static constexpr const char* TypeName = "UIHost";

    // The host on screen, or null.
    static inline engine::Ref<UIHost> current;
    // Called once the host has faded out and gone.
    static inline Callback<> onClose;
    // The localization keys to present, each at most once; none after a close.
    static inline std::optional<std::vector<std::string>> content;

    engine::Ref<UIOstrelLabel> message;
    engine::Ref<UIOstrelLabel> count;
    engine::Ref<UIOstrelButton> nextButton;

    // Adds a key to the list unless it is there already.
    static void AddContent(const std::string& msg);
    // Shows the gathered messages, making the host when none is on screen.
    static void Show(const Callback<>& callback);
    // Drops the list and fades the host out; onClose runs once it is gone.
    static void Close();

    void Display();
    void OnNextClick();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ShowMessage();

    engine::Ref<engine::UIPanel> panel;
    int ind = 0;
};

} // namespace Module::UI
