#include "modes/rewards/AvatarReward.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerProfileData.h"
#include "data/services/ProfileCatalogueServices.h"
#include "engine/core/Log.h"

namespace Module::Core {

std::shared_ptr<const IAvatar> AvatarReward::GetAvatar() const {
    std::shared_ptr<const IAvatar> avatar = ProfileCatalogueServices::Current().GetAvatar(avatarId);
    // The catalogue answers its first avatar for id 0; a reward only ever names one by its own id.
    if (avatar && avatar->ID() != avatarId) {
        return nullptr;
    }
    return avatar;
}

void AvatarReward::Claim() {
    if (!GetAvatar()) {
        engine::Log::Warning("The avatar reward names avatar {}, which the catalogue does not have: nothing unlocked",
                             avatarId);
        return;
    }
    PlayerDB::User().UnlockAvatar(avatarId);
}

} // namespace Module::Core
