#pragma once

#include "data/records/Currency.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

struct StoredRewardQueue;

namespace Module::Collections {
class Trophy;
}

namespace Module::Core {

class IRewardPackListener;
class Reward;
class RewardPack;

// The saved first-in-first-out queue of reward packs every payout goes through. The live queue mirrors the player
// data's stored queue (PlayerDB::Rewards().rewardSequence): it is rebuilt from the stored forms when that record
// is replaced (a load, reset or migration), and every change to it is written to the stored forms at once.
class Rewards {
public:
    // The live queue.
    static Rewards& Current();
    // The live queue holds packs (after IsValid's clean-up).
    static bool Exists();
    // Appends the pack unchanged, as it is now.
    static void Enqueue(std::shared_ptr<RewardPack> pack);
    static void EnqueueSpins(std::int32_t value);
    static Rewards& EnqueueCurrency(const Currency& currency, const std::string& location,
                                    IRewardPackListener* listener);
    // One pack of the valid currencies in order, each booked on the car; nothing when none is valid.
    static Rewards& EnqueueCurrencies(const std::vector<Currency>& currencies, const std::string& location,
                                      std::int32_t carId);
    // The same, each booked on the career event.
    static Rewards& EnqueueCurrencies(const std::vector<Currency>& currencies, std::int32_t seasonInd,
                                      std::int32_t eventInd, const std::string& location);
    // Nothing without a trophy.
    static Rewards& EnqueueTrophy(const Collections::Trophy* trophy, const std::string& location,
                                  IRewardPackListener* listener);
    static Rewards& EnqueueAvatar(std::int32_t avatarId, IRewardPackListener* listener);
    // A box of the non-null rewards; nothing when all are null.
    static Rewards& CreateFreeGiftBox(std::shared_ptr<Reward> r1, std::shared_ptr<Reward> r2,
                                      std::shared_ptr<Reward> r3);
    static Rewards& CreatePrizeBox(std::shared_ptr<Reward> r1, std::shared_ptr<Reward> r2, std::shared_ptr<Reward> r3);
    // Nothing for no currencies.
    static Rewards& CreateDoubleGiftBox(const std::vector<Currency>& currencies, const std::string& location,
                                        std::int32_t carId, IRewardPackListener* listener);
    // Claims and removes every waiting pack without showing it; of a double gift box, its regular box.
    static void ClaimInBackground();
    // Empties the queue and gives the rewards record a new empty one.
    static void Clear();

    // Whether packs wait, after dropping empty packs from the head: each step looks at the head and removes it
    // when empty, for as many steps as the queue, re-counted each step, is long; a full head ends the removals.
    bool IsValid();
    // A pack's own rewards (not those in the boxes of a double gift box) hold a currency reward of the kind
    // earned at one of the locations.
    bool Contains(FundType type, const std::vector<std::string>& locations);

    // The head pack; null when none waits.
    std::shared_ptr<RewardPack> Peek() const;
    // Removes and answers the head pack; null when none waits.
    std::shared_ptr<RewardPack> Dequeue();
    int Count() const { return static_cast<int>(rewardPacks.size()); }
    const std::deque<std::shared_ptr<RewardPack>>& Packs() const { return rewardPacks; }

private:
    Rewards() = default;

    static StoredRewardQueue& Stored();
    static bool IsFull(const RewardPack& pack);
    bool Mirrors(const StoredRewardQueue& stored) const;
    void Rebuild(StoredRewardQueue& stored);
    void Append(std::shared_ptr<RewardPack> pack);

    std::deque<std::shared_ptr<RewardPack>> rewardPacks;
    // The stored record the packs were read from or written to.
    std::uint64_t generation = 0;
};

} // namespace Module::Core
