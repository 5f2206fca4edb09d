#pragma once

#include "data/records/Currency.h"
#include "modes/rewards/RewardPack.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Module::Collections {
class Collection;
}

namespace Module::Core {

enum class GiftBoxType : std::uint8_t { Prize = 0, Free = 1, CarParts = 2, Premium = 3 };

// A closed box the reward sequence lets the player open.
class GiftBoxPack : public RewardPack {
public:
    GiftBoxType type = GiftBoxType::Prize;

    GiftBoxPack() = default;
    explicit GiftBoxPack(GiftBoxType type) : type(type) {}

    bool IsPrizeBox() const { return type == GiftBoxType::Prize; }
    bool IsFreeBox() const { return type == GiftBoxType::Free; }
    bool IsPremiumBox() const { return type == GiftBoxType::Premium; }

    // The non-null rewards in argument order; no listener.
    static std::shared_ptr<GiftBoxPack> CreateFreeBox(std::shared_ptr<Reward> r1, std::shared_ptr<Reward> r2,
                                                      std::shared_ptr<Reward> r3);
    static std::shared_ptr<GiftBoxPack> CreatePrizeBox(std::shared_ptr<Reward> r1, std::shared_ptr<Reward> r2,
                                                       std::shared_ptr<Reward> r3);
    // Empty, to be filled with Add.
    static std::shared_ptr<GiftBoxPack> CreatePrizeBox();
    static std::shared_ptr<GiftBoxPack> CreatePremiumBox();
    // The plain amounts of the currencies that have one, booked on the car.
    static std::shared_ptr<GiftBoxPack> CreatePrizeBox(const std::vector<Currency>& currencies,
                                                       const std::string& location, std::int32_t carId,
                                                       IRewardPackListener* listener);
    // The same, booked on the career event.
    static std::shared_ptr<GiftBoxPack> CreatePrizeBox(const std::vector<Currency>& currencies,
                                                       const std::string& location, std::int32_t seasonInd,
                                                       std::int32_t eventInd, IRewardPackListener* listener);
    // The premium amounts (PremiumAmount) of the currencies that have one, booked on the car.
    static std::shared_ptr<GiftBoxPack> CreatePremiumBox(const std::vector<Currency>& currencies,
                                                         const std::string& location, std::int32_t carId,
                                                         IRewardPackListener* listener);
    // The same, booked on the career event.
    static std::shared_ptr<GiftBoxPack> CreatePremiumBox(const std::vector<Currency>& currencies,
                                                         const std::string& location, std::int32_t seasonInd,
                                                         std::int32_t eventInd, IRewardPackListener* listener);
    // One collection reward per collectable, in order; no listener.
    static std::shared_ptr<GiftBoxPack> CreateCarPartBox(const std::string& location,
                                                         const std::vector<Collections::Collection*>& collectables);

    // What a premium box pays for the currency: its premium amount, or its plain amount when the player's cash is
    // above the defaults' premium cash limit (for cash) or the gold above the premium gold limit (for gold). Other
    // kinds always keep the premium amount.
    static std::int32_t PremiumAmount(const Currency& currency);

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        RewardPack::Fields(self, visit);
        visit("type", self.type);
    }

private:
    using MakeReward = std::function<std::shared_ptr<Reward>(const Currency& currency)>;
    static std::shared_ptr<GiftBoxPack> WithRewards(GiftBoxType type, std::shared_ptr<Reward> r1,
                                                    std::shared_ptr<Reward> r2, std::shared_ptr<Reward> r3);
    static std::shared_ptr<GiftBoxPack> PrizeBox(const std::vector<Currency>& currencies, IRewardPackListener* listener,
                                                 const MakeReward& make);
    static std::shared_ptr<GiftBoxPack> PremiumBox(const std::vector<Currency>& currencies,
                                                   IRewardPackListener* listener, const MakeReward& make);
    static MakeReward ForCar(const std::string& location, std::int32_t carId);
    static MakeReward ForCareer(const std::string& location, std::int32_t seasonInd, std::int32_t eventInd);
};

} // namespace Module::Core
