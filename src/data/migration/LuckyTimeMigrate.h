#pragma once

#include <cstdint>
#include <string>

// What one car's remaining bonus spins still have to give, while an old save's spin counters are converted.
struct LuckyTimeMigrate {
    std::int32_t spins = 0;
    std::int32_t cash = 0;
    std::int32_t gold = 0;
    std::int32_t credits = 0;
    std::int32_t bonus = 0;
    std::int32_t posters = 0;

    std::string ToString() const {
        return "spins " + std::to_string(spins) + ", cash " + std::to_string(cash) + ", gold " + std::to_string(gold) +
               ", credits " + std::to_string(credits) + ", bonus " + std::to_string(bonus) + ", posters " +
               std::to_string(posters);
    }
};
