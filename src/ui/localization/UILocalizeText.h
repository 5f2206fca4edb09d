#pragma once

#include "engine/core/Component.h"

#include <string>

class UIOstrelLabel;

namespace Module::Localization {

// Keeps the label on its object in the current language: shows its key's text at start and again after every
// change of language while enabled.
class UILocalizeText : public engine::Component {
public:
    static constexpr const char* TypeName = "UILocalizeText";

    // The key to show; when empty the label's own text is taken as the key.
    std::string key;

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

private:
    void Refresh();

    UIOstrelLabel* label = nullptr;
    bool started = false;
};

} // namespace Module::Localization
