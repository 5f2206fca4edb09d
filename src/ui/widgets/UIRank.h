#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

class UIOstrelLabel;
class UIOstrelSprite;

namespace Module::UI {

// A rank shown as a badge: the rank's picture from the rank table and its number.
class UIRank : public engine::Component {
public:
    static constexpr const char* TypeName = "UIRank";

    engine::Ref<UIOstrelSprite> sprite;
    engine::Ref<UIOstrelLabel> no;

    void Deserialize(const engine::Json& data) override;

    // The player's own rank.
    void Show();
    // A rank from the table; one the table has no badge for (0, or past its end) hides the badge by scale.
    void Show(int rank);
    void Show(const std::string& spriteName, int num);

protected:
    void OnCreate() override;

private:
    std::string spritePath;
    std::string numberPath;
};

} // namespace Module::UI
