#pragma once

#include "data/PlayerDB.h"
#include "modes/rewards/DoubleGiftBox.h"
#include "modes/rewards/RewardPack.h"
#include "modes/rewards/Rewards.h"

#include <memory>
#include <vector>

namespace testing_support {

// The reward sequence's cycle as a player who collects everything and opens no advert runs it: while packs wait,
// peek the head (of a double gift box, its regular box), claim it and remove it from the queue at once, then
// collect its rewards one by one; at the end clear the queue and save. Answers the packs shown, in order.
inline std::vector<std::shared_ptr<Module::Core::RewardPack>> RunRewardSequence() {
    using namespace Module::Core;
    std::vector<std::shared_ptr<RewardPack>> shown;
    while (Rewards::Exists()) {
        std::shared_ptr<RewardPack> pack = Rewards::Current().Peek();
        if (auto twin = std::dynamic_pointer_cast<DoubleGiftBox>(pack)) {
            pack = twin->regular;
        }
        if (pack && pack->IsValid()) {
            pack->Claim();
            shown.push_back(pack);
        }
        Rewards::Current().Dequeue();
        while (pack && pack->RewardsNum() > 0) {
            pack->Remove(*pack->rewards->front());
        }
    }
    Rewards::Clear();
    PlayerDB::Save(false, "Save@PlayerDB");
    return shown;
}

} // namespace testing_support
