#pragma once

#include "modes/collections/Collection.h"

#include <cstdint>

namespace Module::Collections {

// A cup: won for level-ups, car upgrades, finished posters, won events and completed series.
class Trophy : public Collection {
public:
    void Collect() override;
    void UnCollect() override;
    std::string GetTypeName() const override;
    // The trophy is the gold or the silver level-up trophy: compared with the items in those slots whether or
    // not they are complete, so the answer stays true once they are.
    bool IsLevelUpTrophy() const;

protected:
    std::int32_t GetSavedCount() const override;
};

// The trophy kinds of the set asset; they add editor data only.
class CollectorTrophy : public Trophy {};
class DailyTrophy : public Trophy {};
class ModeTrophy : public Trophy {};
class ProgressTrophy : public Trophy {};

class LevelUpTrophy : public Trophy {
public:
    bool Decimal = false;

    void Read(const engine::Json& data) override;
};

class UpgradeTrophy : public Trophy {
public:
    std::uint8_t maxUpgradeLevel = 0;

    void Read(const engine::Json& data) override;
};

} // namespace Module::Collections
