#pragma once

#include "engine/core/Object.h"
#include "online/services/IOfferListener.h"
#include "ui/sound/UISound.h"
#include "ui/widgets/UIOstrelButton.h"

#include <cstdint>
#include <memory>
#include <string>

class UIOstrelLabel;
class UIOstrelSprite;

namespace engine {
class SceneObject;
}

namespace Module::Core::Extra {
class Avatar;
}

namespace Module::Online {

// One avatar tile of the profile menu, a tab of its avatar group: owned, for sale, or locked until a level (then it
// leaves the group and takes no clicks). Unlock buys the avatar, or opens the offers for the missing currency.
// Template data: {"type": "AvatarNode", child paths "avatarImage", "highlight", "selected", "equipped",
// "levelLimit", "levelText"} on top of the button's.
class AvatarNode : public UI::UIOstrelButton, public IOfferListener {
public:
    static constexpr const char* TypeName = "AvatarNode";
    static constexpr float LockRemovalDelay = 0.2f;
    static constexpr const char* PurchaseLocation = "buy_avatar";

    engine::Ref<::UIOstrelSprite> avatarImage;
    engine::Ref<engine::SceneObject> highlight;
    engine::Ref<::UIOstrelSprite> selected;
    engine::Ref<::UIOstrelSprite> equipped;
    engine::Ref<engine::SceneObject> levelLimit;
    engine::Ref<::UIOstrelLabel> levelText;
    bool levelRequired = false;
    bool canBuy = false;
    bool owned = false;
    bool isHighlighted = false;
    std::shared_ptr<Core::Extra::Avatar> avatar;
    int price = 0;
    UI::UISound<UI::Main> confirmSound{UI::AudioCategory::ConfirmButton, UI::PlaySoundTrigger::Custom, -1.0f};

    void Set(std::shared_ptr<Core::Extra::Avatar> shown, bool highlighted);
    void Highlight();
    // True when the avatar is the player's now; false when the offers opened instead.
    bool Unlock();
    void Unequip();
    bool IsEquipped() const;

    void ButtonClick() override;
    void ClickedTabButtonMsg(int instanceId) override;
    void OnOfferShown() override;
    void OnOfferClosed(bool purchased) override;

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;

private:
    void ShowLevelLimit();
    void DestroyLevelLimit();

    std::string avatarImagePath = "Avatar";
    std::string highlightPath = "Highlight";
    std::string selectedPath = "Selected";
    std::string equippedPath = "Equipped";
    std::string levelLimitPath = "LevelLimit";
    std::string levelTextPath = "LevelLimit/Text";
};

} // namespace Module::Online
