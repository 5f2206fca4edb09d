#pragma once

#include "data/records/SubscriptionStatus.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <string>

class UIOstrelLabel;
class UIOstrelSprite;

namespace engine {
class SceneObject;
class UIProgressBar;
} // namespace engine

namespace Module::UI {
class UIRank;
}

namespace Module::Online {

// The player's own badge: name, level, experience and its fill within the level, rank, avatar, flag and premium
// mark. It fills itself whenever it is enabled and follows the profile's change events for as long as it exists,
// hidden or not. Every part but the name is optional. Template data: {"type": "RacerCard", child paths "name",
// "level", "xp", "premiumProfile", "rank" (empty: the first badge below the card, inactive ones too), "avatar",
// "flag", "progress"}.
class RacerCard : public engine::Component {
public:
    static constexpr const char* TypeName = "RacerCard";
    // The fill waits for the card's layout to settle.
    static constexpr int ProgressDelayMs = 20;
    static constexpr float PendingPremiumAlpha = 0.5f;

    engine::Ref<::UIOstrelLabel> Name;
    engine::Ref<::UIOstrelLabel> level;
    engine::Ref<::UIOstrelLabel> xp;
    engine::Ref<engine::SceneObject> premiumProfile;
    engine::Ref<UI::UIRank> rank;
    engine::Ref<::UIOstrelSprite> avatar;
    engine::Ref<::UIOstrelSprite> flag;
    engine::Ref<engine::UIProgressBar> progress;

    void SetActive(bool active);

    void OnUsernameChange(std::string newName);
    // An id the avatar catalogue lacks leaves the picture as it is.
    void OnAvatarChange(int avatarId);
    void OnCountryChanged();
    void OnSubscriptionStatusChange(SubscriptionStatus status);

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    engine::Task<void> UpdateProgressAsync();

    std::string namePath = "Name";
    std::string levelPath = "Level";
    std::string xpPath = "Xp";
    std::string premiumPath = "Premium";
    std::string rankPath;
    std::string avatarPath = "Avatar";
    std::string flagPath = "Flag";
    std::string progressPath = "Progress";
};

} // namespace Module::Online
