/*
 * Keeps the queue of waiting reward packs twice, as live objects and as JSON in the player's data.
 * Current compares the two and rebuilds the objects when they differ, so outside callers get the
 * queue from there. Appending and removing change both lists together, which keeps their order and
 * length equal. The Enqueue and Create methods build a pack, hand it to Enqueue and mostly return
 * the queue for chaining. Asking whether anything waits can itself remove empty packs from the
 * head.
 */
#include "modes/rewards/Rewards.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerRewardsData.h"
#include "engine/core/StaticState.h"
#include "modes/collections/Trophy.h"
#include "modes/rewards/AvatarReward.h"
#include "modes/rewards/CollectionReward.h"
#include "modes/rewards/CurrencyReward.h"
#include "modes/rewards/DoubleGiftBox.h"
#include "modes/rewards/GiftBoxPack.h"
#include "modes/rewards/RewardSaveForm.h"
#include "modes/rewards/SpinReward.h"

#include <algorithm>

namespace Module::Core {

Rewards& Rewards::Current() {
    static Rewards live;
    // A static initializer runs once, so the reset is registered only on the first call. After a
    // reset the queue is empty and the next call compares it with the saved data again.
    [[maybe_unused]] static const bool resetRegistered = engine::StaticState::AddReset([] { live = Rewards(); });
    StoredRewardQueue& stored = Stored();
    if (!live.Mirrors(stored)) {
        live.Rebuild(stored);
    }
    return live;
}

StoredRewardQueue& Rewards::Stored() {
    return PlayerDB::Rewards().rewardSequence;
}

bool Rewards::Mirrors(const StoredRewardQueue& stored) const {
    // Contents are not compared: code that swaps the saved queue for another of the same length
    // must change the generation to be noticed.
    return generation == stored.generation && rewardPacks.size() == stored.rewardPacks.size();
}

// The new packs have no listeners, as these are not saved, and pointers to the earlier packs no
// longer refer to queued ones.
void Rewards::Rebuild(StoredRewardQueue& stored) {
    rewardPacks.clear();
    generation = stored.generation;
    bool dropped = false;
    for (const engine::Json& entry : stored.rewardPacks) {
        if (std::shared_ptr<RewardPack> pack = RewardSaveForm::Read(entry, dropped)) {
            rewardPacks.push_back(std::move(pack));
        } else {
            dropped = true;
        }
    }
    if (!dropped) {
        return;
    }
    // What was dropped stays out of the next save too.
    stored.rewardPacks.clear();
    // With three entries and an unknown class in the second, both lists now hold two. Left at
    // three, the stored list would fail Mirrors and be rebuilt on the next call again.
    for (const std::shared_ptr<RewardPack>& pack : rewardPacks) {
        stored.rewardPacks.push_back(RewardSaveForm::Write(*pack));
    }
}

void Rewards::Append(std::shared_ptr<RewardPack> pack) {
    // Written before the move below, while `pack` still points to the object. The JSON is a
    // snapshot: a reward added to the pack afterwards does not reach the saved queue.
    engine::Json stored = RewardSaveForm::Write(*pack);
    // A pack that can't be stored joins neither list, so the two stay the same length.
    if (stored.is_null()) {
        return;
    }
    Stored().rewardPacks.push_back(std::move(stored));
    rewardPacks.push_back(std::move(pack));
}

std::shared_ptr<RewardPack> Rewards::Peek() const {
    return rewardPacks.empty() ? nullptr : rewardPacks.front();
}

std::shared_ptr<RewardPack> Rewards::Dequeue() {
    if (rewardPacks.empty()) {
        return nullptr;
    }
    std::shared_ptr<RewardPack> head = std::move(rewardPacks.front());
    rewardPacks.pop_front();
    // Both heads must go together; otherwise the next Mirrors check would find the counts apart
    // and the rebuild would bring the pack back.
    Stored().rewardPacks.pop_front();
    return head;
}

bool Rewards::Exists() {
    return Current().IsValid();
}

void Rewards::Enqueue(std::shared_ptr<RewardPack> pack) {
    if (pack) {
        Current().Append(std::move(pack));
    }
}

void Rewards::EnqueueSpins(std::int32_t value) {
    Enqueue(RewardPack::Create(SpinReward::Create(value), nullptr));
}

Rewards& Rewards::EnqueueCurrency(const Currency& currency, const std::string& location,
                                  IRewardPackListener* listener) {
    Enqueue(RewardPack::Create(CurrencyReward::Create(currency, location), listener));
    return Current();
}

Rewards& Rewards::EnqueueCurrencies(const std::vector<Currency>& currencies, const std::string& location,
                                    std::int32_t carId) {
    std::shared_ptr<RewardPack> pack = RewardPack::Create();
    for (const Currency& currency : currencies) {
        if (currency.IsValid()) {
            std::shared_ptr<CurrencyReward> reward = CurrencyReward::Create(currency, location);
            reward->carId = carId;
            pack->Add(std::move(reward));
        }
    }
    if (pack->IsValid()) {
        Enqueue(std::move(pack));
    }
    return Current();
}

Rewards& Rewards::EnqueueCurrencies(const std::vector<Currency>& currencies, std::int32_t seasonInd,
                                    std::int32_t eventInd, const std::string& location) {
    std::shared_ptr<RewardPack> pack = RewardPack::Create();
    for (const Currency& currency : currencies) {
        if (currency.IsValid()) {
            pack->Add(CurrencyReward::CreateForCareer(currency, location, seasonInd, eventInd));
        }
    }
    if (pack->IsValid()) {
        Enqueue(std::move(pack));
    }
    return Current();
}

Rewards& Rewards::EnqueueTrophy(const Collections::Trophy* trophy, const std::string& location,
                                IRewardPackListener* listener) {
    if (trophy != nullptr) {
        Enqueue(RewardPack::Create(CollectionReward::Create(*trophy, location), listener));
    }
    return Current();
}

Rewards& Rewards::EnqueueAvatar(std::int32_t avatarId, IRewardPackListener* listener) {
    Enqueue(RewardPack::Create(AvatarReward::Create(avatarId), listener));
    return Current();
}

Rewards& Rewards::CreateFreeGiftBox(std::shared_ptr<Reward> r1, std::shared_ptr<Reward> r2,
                                    std::shared_ptr<Reward> r3) {
    if (r1 || r2 || r3) {
        Enqueue(GiftBoxPack::CreateFreeBox(std::move(r1), std::move(r2), std::move(r3)));
    }
    return Current();
}

Rewards& Rewards::CreatePrizeBox(std::shared_ptr<Reward> r1, std::shared_ptr<Reward> r2, std::shared_ptr<Reward> r3) {
    if (r1 || r2 || r3) {
        Enqueue(GiftBoxPack::CreatePrizeBox(std::move(r1), std::move(r2), std::move(r3)));
    }
    return Current();
}

Rewards& Rewards::CreateDoubleGiftBox(const std::vector<Currency>& currencies, const std::string& location,
                                      std::int32_t carId, IRewardPackListener* listener) {
    if (!currencies.empty()) {
        Enqueue(DoubleGiftBox::Create(currencies, location, carId, listener));
    }
    return Current();
}

void Rewards::ClaimInBackground() {
    if (!Exists()) {
        return;
    }
    Rewards& queue = Current();
    // Each pack leaves the saved queue before it is claimed, and the local pointer keeps it alive
    // while its listener runs. A pack that a listener enqueues meanwhile is claimed by this loop
    // too.
    while (std::shared_ptr<RewardPack> pack = queue.Dequeue()) {
        // A double box's own list is empty; the player would have had its regular box without an advert.
        if (auto* twin = dynamic_cast<DoubleGiftBox*>(pack.get())) {
            if (twin->regular) {
                // The premium box is discarded unclaimed, and the listener told is the regular
                // box's own.
                twin->regular->Claim();
            }
        } else {
            pack->Claim();
        }
    }
}

void Rewards::Clear() {
    Rewards& queue = Current();
    if (queue.IsValid()) {
        queue.rewardPacks.clear();
        Stored().rewardPacks.clear();
    }
    PlayerDB::Rewards().rewardSequence = StoredRewardQueue();
}

bool Rewards::IsFull(const RewardPack& pack) {
    // A double box is judged by its inner boxes alone: no regular rewards but two premium ones
    // still make it full.
    if (const auto* twin = dynamic_cast<const DoubleGiftBox*>(&pack)) {
        if (twin->regular && twin->regular->RewardsNum() > 0) {
            return true;
        }
        return twin->premium && twin->premium->RewardsNum() > 0;
    }
    return pack.RewardsNum() > 0;
}

bool Rewards::IsValid() {
    for (int step = 0; step < Count(); ++step) {
        if (IsFull(*rewardPacks.front())) {
            break;
        }
        Dequeue();
    }
    return !rewardPacks.empty();
}

bool Rewards::Contains(FundType type, const std::vector<std::string>& locations) {
    // The location test comes first, so an empty location list returns without touching the queue.
    if (locations.empty() || !IsValid()) {
        return false;
    }
    for (const std::shared_ptr<RewardPack>& pack : rewardPacks) {
        if (!pack->rewards) {
            continue;
        }
        for (const std::shared_ptr<Reward>& reward : *pack->rewards) {
            // Null entries and other kinds of reward both come out of the cast as null and are
            // passed over.
            const auto* currency = dynamic_cast<const CurrencyReward*>(reward.get());
            if (currency != nullptr && currency->currency.type == type &&
                std::find(locations.begin(), locations.end(), currency->location) != locations.end()) {
                return true;
            }
        }
    }
    return false;
}

} // namespace Module::Core
