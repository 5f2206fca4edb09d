#pragma once

#include "data/services/CarCatalogueServices.h"

namespace Module::Cars {

// Answers the player data's questions about catalogue cars from the catalogue. Install it once at start-up.
class CarCatalogueService : public CarCatalogueServices {
public:
    // Makes the catalogue the player data's car catalogue.
    static void Install();

    void ResetCache() override;
    Car* GetCar(std::int32_t carId) override;
    const IPurchasable* GetPurchasable(std::int32_t carId) override;
    std::optional<CarGroup> GetCarGroup(std::int32_t carId) override;
    bool IsOwned(std::int32_t carId) override;
    bool IsVSCar(std::int32_t carId) override;
    bool IsPurchased(std::int32_t carId) override;
    std::int32_t GetUncollectedPosterPartsNum(std::int32_t carId) override;
    bool AreVsRacesComplete(std::int32_t carId) override;
    bool AreBonusRacesComplete(std::int32_t carId) override;
    int GetVSCarsNum() override;
    std::optional<std::int32_t> GetBonusSpins(std::int32_t carId) override;
    std::string GetModelName(std::int32_t carId) override;
};

} // namespace Module::Cars
