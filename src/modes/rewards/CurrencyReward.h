#pragma once

#include "data/records/Currency.h"
#include "modes/rewards/Reward.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Module::Core {

// An amount of cash, gold or credits, booked on a car's race credits, a career event or a timed event as its
// location and ids say, and always earned into the wallet.
class CurrencyReward : public Reward {
public:
    Currency currency;
    // The timed event it was won in; 0 for none.
    std::int32_t eventId = 0;
    // The end of that event in game-clock seconds; 0 for none.
    std::int64_t eventExpTime = 0;
    // The career season and event it was won in; -1 for none.
    std::int32_t seasonInd = -1;
    std::int32_t eventInd = -1;

    CurrencyReward() = default;
    // The currency unchanged.
    CurrencyReward(const Currency& currency, std::string location);

    static std::shared_ptr<CurrencyReward> Create(const Currency& currency, std::string location);
    // The currency normalised to the amount that counts (see Normalised).
    static std::shared_ptr<CurrencyReward> CreateForEvent(const Currency& currency, std::string location,
                                                          std::int32_t eventId, std::int64_t eventExpTime);
    static std::shared_ptr<CurrencyReward> CreateForCareer(const Currency& currency, std::string location,
                                                           std::int32_t seasonInd, std::int32_t eventInd);

    // The amount that counts: the premium amount when set, else the plain one.
    std::int32_t GetValue() const { return currency.GetValue(); }

    void Claim() override;
    // Starts the header's earn animation from the balance before this reward.
    void OnClick(engine::Vector3 position) override;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        Reward::Fields(self, visit);
        visit("currency", self.currency);
        visit("eventId", self.eventId);
        visit("eventExpTime", self.eventExpTime);
        visit("seasonInd", self.seasonInd);
        visit("eventInd", self.eventInd);
    }

private:
    // Only the amount that counts is kept, on its own side: a premium currency as premium amount and premium
    // debt, any other as plain amount and debt.
    static Currency Normalised(const Currency& currency);
    bool IsGiftCredits() const;
    bool IsTimedEventReward() const;
};

} // namespace Module::Core
