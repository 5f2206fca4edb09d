#pragma once

#include "engine/core/Component.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenRef.h"

#include <memory>
#include <string>

namespace engine {
class UIRect;
}

namespace Module::Cars {
class IUIComboModule;
}

class UIOstrelLabel;

namespace Module::UI {

class ComboLabel;

// One combo badge of the race HUD (drift, turbo or high speed): it pops in when its bonus starts, shows the bonus's
// running value and fades out when the bonus ends, then leaves the HUD's badge row. An unbound badge never shows.
class UIEvent : public engine::Component {
public:
    static constexpr const char* TypeName = "UIEvent";
    static constexpr float ShowSeconds = 0.2f;
    static constexpr float ShowScaleFrom = 0.6f;
    static constexpr float HideSeconds = 0.3f;
    // Real seconds a closing badge shows its last value before it fades.
    static constexpr float LastValueSeconds = 0.5f;

    engine::Ref<UIOstrelLabel> value;
    bool active = false;
    bool inited = false;
    bool running = false;

    UIEvent();
    ~UIEvent() override;

    void Initialize(Cars::IUIComboModule& comboModule);
    void Show();
    // Ends the bonus; a last value shows for a moment before the badge fades.
    void Close(const std::string& lastVal = "");
    void Hide();
    // The module's running value into the label, while the bonus runs.
    void Val2String();

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void StartHide();
    void HideEnded();
    void SetShowing(float t);

    std::string valuePath;
    engine::Ref<engine::UIRect> fadeContainer;
    Cars::IUIComboModule* module = nullptr;
    std::unique_ptr<ComboLabel> label;
    engine::Vector3 restScale{1.0f, 1.0f, 1.0f};
    engine::TweenRef inSeq;
    engine::TweenRef outSeq;
};

} // namespace Module::UI
