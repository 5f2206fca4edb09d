#pragma once

#include "modes/rewards/RewardPack.h"

#include <memory>
#include <string>

namespace Module::Cars {
class Car;
}

namespace Module::Core {

// Poster parts of one car (carId) won on the bonus-spin machine.
class PosterPack : public RewardPack {
public:
    PosterPack() = default;
    explicit PosterPack(const Cars::Car& car);

    static std::shared_ptr<PosterPack> Create(const Cars::Car& car) { return std::make_shared<PosterPack>(car); }

    // Adds the part of the pack's car.
    PosterPack& AddPosterPart(int index, const std::string& location);
    // The pack's car in the catalogue; null when it has none.
    Cars::Car* GetCar() const;
};

} // namespace Module::Core
